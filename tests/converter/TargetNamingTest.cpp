// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "converter/NamePool.h"
#include "converter/TargetNaming.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

// The format list holds the two pairs and the nineteen types; look-up ignores letter case.
TEST(TargetNaming, FormatItems)
{
    const QStringList items = TargetFormatItems();
    ASSERT_EQ(items.size(), 21);
    EXPECT_EQ(items.first(), "<MP3-WAV>");
    EXPECT_EQ(items.at(1), "<OGG-WAV>");
    EXPECT_EQ(items.at(2), "WAV");
    EXPECT_EQ(items.last(), "OPUS");
    EXPECT_EQ(TargetFormatIndex("<mp3-wav>"), 0);
    EXPECT_EQ(TargetFormatIndex("flac"), 10);
    EXPECT_EQ(TargetFormatIndex("mp3-wav"), -1);
    EXPECT_EQ(TargetFormatIndex("3GP"), -1);
}

// Result extensions by format item and source extension.
TEST(TargetNaming, Extensions)
{
    struct Case { const char *item, *source, *ext; };
    const Case cases[] = {
        {"<MP3-WAV>", "/m/song.MP3", ".wav"}, {"<MP3-WAV>", "/m/song.mp3", ".wav"},
        {"<MP3-WAV>", "/m/song.wav", ".mp3"}, {"<MP3-WAV>", "/m/song", ".mp3"},
        {"<OGG-WAV>", "/m/a.Ogg", ".wav"},    {"<OGG-WAV>", "/m/a.flac", ".ogg"},
        {"WMA", "/m/a.wav", ".wma"},          {"FLAC", "/m/a.flac", ".flac"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TargetExtension(c.item, c.source), c.ext) << c.item << " " << c.source;
}

// The folder name is the last folder of the path; the root has none.
TEST(TargetNaming, FolderNameOf)
{
    EXPECT_EQ(FolderNameOf("/Music/Best/a.wav"), "Best");
    EXPECT_EQ(FolderNameOf("/a.wav"), "");
    EXPECT_EQ(FolderNameOf("/ab/a.wav"), "ab");
    EXPECT_EQ(FolderNameOf("a.wav"), "");
}

// Counter padding, names without placeholders, the order of replacement and field reading.
TEST(TargetNaming, Patterns)
{
    EXPECT_EQ(PatternName("Track %c", 2, 0, "/m/a.wav"), "Track 01");
    EXPECT_EQ(PatternName("Track %c", 3, 2, "/m/a.wav"), "Track 003");
    EXPECT_EQ(PatternName("Track %c", 0, 0, "/m/a.wav"), "Track 1");
    EXPECT_EQ(PatternName("Track %c", 2, 99, "/m/a.wav"), "Track 100");
    EXPECT_EQ(PatternName("Song", 3, 0, "/m/a.wav"), "Song1");
    EXPECT_EQ(PatternName("%f - %n", 2, 0, "/Music/Best/a.wav"), "Best - a");
    EXPECT_EQ(PatternName("%n", 2, 0, "/m/x%fy.wav"), "xmy");
    EXPECT_EQ(PatternName("%C%n", 2, 0, "/m/a.wav"), "%Ca");
    EXPECT_EQ(DigitsFromText(""), 2);
    EXPECT_EQ(DigitsFromText("x"), 2);
    EXPECT_EQ(DigitsFromText("3"), 3);
    EXPECT_EQ(BitrateFromText("128"), 128);
    EXPECT_EQ(BitrateFromText("fast"), 192);
}

// Names of a list: pool names for the first rows without a pattern, the pattern over the pool,
// and the source's own name otherwise.
TEST(TargetNaming, ListNames)
{
    const QStringList sources = {"/m/a.wav", "/m/b.mp3", "/m/c.flac"};
    ListNamePool pool({"first", ""});
    TargetNamingInput input;
    input.usePool = true;
    EXPECT_EQ(TargetNames(sources, input, &pool), QStringList({"first.mp3", ".wav", "c.mp3"}));
    input.usePool = false;
    EXPECT_EQ(TargetNames(sources, input, &pool), QStringList({"a.mp3", "b.wav", "c.mp3"}));
    input.pattern = "Track %c";
    input.formatItem = "OGG";
    input.usePool = true;
    EXPECT_EQ(TargetNames(sources, input, &pool),
              QStringList({"Track 01.ogg", "Track 02.ogg", "Track 03.ogg"}));
    EXPECT_EQ(pool.lineCount(), 2);
}

// A name is taken from the pool only when it is used and its first line is not empty.
TEST(TargetNaming, TakingPoolNames)
{
    ListNamePool pool({"one", "two"});
    EXPECT_EQ(TakePoolName(&pool, false), "");
    EXPECT_EQ(TakePoolName(&pool, true), "one");
    EXPECT_EQ(pool.lines(), QStringList({"two"}));
    ListNamePool blocked({"", "later"});
    EXPECT_EQ(TakePoolName(&blocked, true), "");
    EXPECT_EQ(blocked.lineCount(), 2);
    EXPECT_EQ(TakePoolName(nullptr, true), "");
}
