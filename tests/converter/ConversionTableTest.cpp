// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "converter/ConversionTable.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

// Every row of the conversion table: which tools run in which order.
TEST(ConversionTable, Plans)
{
    using S = ToolStep;
    struct Case { const char *source, *target; S first, final; };
    const Case cases[] = {
        {".wav", ".mp3", S::None, S::LameEncode},       {".WAV", ".ogg", S::None, S::OggEncode},
        {".wav", ".flac", S::None, S::Ffmpeg},          {".mp3", ".wav", S::None, S::LameDecode},
        {".mp3", ".ogg", S::LameDecode, S::OggEncode},  {".mp3", ".aac", S::LameDecode, S::Ffmpeg},
        {".ogg", ".wav", S::None, S::OggDecode},
        {".ogg", ".mp3", S::OggDecode, S::LameEncodeSourceTitle},
        {".ogg", ".opus", S::OggDecode, S::Ffmpeg},     {".flac", ".wav", S::None, S::Ffmpeg},
        {".flac", ".mp3", S::Ffmpeg, S::LameEncodeSourceTitle},
        {".m4a", ".ogg", S::Ffmpeg, S::OggEncode},      {".flac", ".wma", S::None, S::Ffmpeg},
        {".Mp3", ".mP3", S::None, S::None},
    };
    for (const Case &c : cases) {
        const ConversionPlan plan = PlanConversion(c.source, c.target);
        EXPECT_EQ(plan.first, c.first) << c.source << " " << c.target;
        EXPECT_EQ(plan.final, c.final) << c.source << " " << c.target;
    }
    EXPECT_EQ(ToolFileOf(ToolStep::LameDecode), "lame");
    EXPECT_EQ(ToolFileOf(ToolStep::OggEncode), "oggenc");
    EXPECT_EQ(ToolFileOf(ToolStep::OggDecode), "oggdec");
    EXPECT_EQ(ToolFileOf(ToolStep::Ffmpeg), "ffmpeg");
}

// The command lines of each step, tags left out or kept empty as each tool's line asks.
TEST(ConversionTable, CommandLines)
{
    StepValues v;
    v.in = "/t/1.wav";
    v.out = "/t/1.mp3";
    v.artist = "Art";
    v.bitrate = 128;
    v.sourcePath = "/music/take one.flac";
    // Without a title the LAME line starts with the artist.
    EXPECT_EQ(StepArguments(ToolStep::LameEncode, v),
              QStringList({"--ta", "Art", "-f", "-b128", "/t/1.wav", "/t/1.mp3"}));
    v.title = "T";
    v.album = "Alb";
    v.year = "2024";
    EXPECT_EQ(StepArguments(ToolStep::LameEncode, v),
              QStringList({"--tt", "T", "--ta", "Art", "--tl", "Alb", "--ty", "2024", "-f",
                           "-b128", "/t/1.wav", "/t/1.mp3"}));
    EXPECT_EQ(StepArguments(ToolStep::LameEncodeSourceTitle, v).mid(0, 2),
              QStringList({"--tt", "take one"}));
    EXPECT_EQ(StepArguments(ToolStep::LameDecode, v),
              QStringList({"--decode", "/t/1.wav", "/t/1.mp3"}));
    EXPECT_EQ(StepArguments(ToolStep::OggDecode, v), QStringList({"/t/1.wav", "-o", "/t/1.mp3"}));
    EXPECT_EQ(StepArguments(ToolStep::Ffmpeg, v),
              QStringList({"-i", "/t/1.wav", "/t/1.mp3", "-y"}));
    // The Ogg encoder gets every tag, empty ones as empty arguments.
    StepValues bare;
    bare.in = "/t/a.wav";
    bare.out = "/t/a.ogg";
    EXPECT_EQ(StepArguments(ToolStep::OggEncode, bare),
              QStringList({"/t/a.wav", "-t", "", "-a", "", "-l", "", "-d", "", "-b", "192", "-o",
                           "/t/a.ogg"}));
}

// "Record next" encodes with the WAV's name as title and the tags that are set.
TEST(ConversionTable, BackgroundMp3)
{
    const QString wav = "/rec/2024-03-09/Audio_20240309_140507.wav";
    const QString mp3 = "/rec/2024-03-09/Audio_20240309_140507.mp3";
    EXPECT_EQ(BackgroundMp3Arguments(wav, mp3, "", "", "", "192"),
              QStringList({"--tt", "Audio_20240309_140507", "-f", "-b192", wav, mp3}));
    EXPECT_EQ(BackgroundMp3Arguments(wav, mp3, "-x \"y\"", "", "1999", "loud"),
              QStringList({"--tt", "Audio_20240309_140507", "--ta", "-x \"y\"", "--ty", "1999",
                           "-f", "-b192", wav, mp3}));
}
