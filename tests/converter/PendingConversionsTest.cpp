// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "converter/PendingConversions.h"

#include "ConverterTestSupport.h"
#include "TestFolders.h"
#include "files/TemporaryFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <memory>

namespace {
class PendingConversionsTest : public ::testing::Test
{
protected:
    QString at(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }
    bool start(PendingConversions &list, const QString &wav, const QString &artist = "Me")
    {
        return list.StartMp3Encoding(m_tools.path() + "lame", wav, artist, "Album", "2002", "128");
    }

    QTemporaryDir m_dir;
    ToolFolder m_tools;
};
} // namespace

// Pairs whose MP3 exists lose their WAV in one pass; a pair whose WAV is gone is dropped; the
// others stay.
TEST_F(PendingConversionsTest, PassOverKnownFiles)
{
    PendingConversions list;
    for (const char *name : {"a", "b", "c"})
        ASSERT_TRUE(WriteAll(at(QString(name) + ".wav"), "wav"));
    ASSERT_TRUE(WriteAll(at("a.mp3"), "mp3"));
    ASSERT_TRUE(WriteAll(at("c.mp3"), "mp3"));
    list.AddPendingConversion(at("a.wav"), at("a.mp3"));
    list.AddPendingConversion(at("gone.wav"), at("gone.mp3"));
    list.AddPendingConversion(at("b.wav"), at("b.mp3"));
    list.AddPendingConversion(at("c.wav"), at("c.mp3"));
    EXPECT_FALSE(list.UpdatePendingConversions());
    EXPECT_EQ(list.entries(), QStringList({at("b.wav"), at("b.mp3")}));
    EXPECT_FALSE(QFileInfo::exists(at("a.wav")));
    EXPECT_FALSE(QFileInfo::exists(at("c.wav")));
    ASSERT_TRUE(QFile::remove(at("b.wav")));
    EXPECT_TRUE(list.UpdatePendingConversions());
}

// "Record next" encodes a finished WAV in the background; once the encoder is done the WAV
// goes and the MP3 carries the title and tags.
TEST_F(PendingConversionsTest, BackgroundEncoding)
{
    PendingConversions list;
    const QString wav = at("Audio_20240309_140507.wav");
    ASSERT_TRUE(WriteToneWav(wav));
    ASSERT_TRUE(start(list, wav, "-x $(id)"));
    EXPECT_EQ(list.entries(), QStringList({wav, at("Audio_20240309_140507.mp3")}));
    EXPECT_TRUE(WaitFor([&] { return list.UpdatePendingConversions(); }, 10000));
    EXPECT_FALSE(QFileInfo::exists(wav));
    const ProbeResult probe = ProbeFile(at("Audio_20240309_140507.mp3"));
    EXPECT_EQ(probe.tags.value("title"), "Audio_20240309_140507");
    EXPECT_EQ(probe.tags.value("artist"), "-x $(id)");
    EXPECT_EQ(probe.tags.value("album"), "Album");
    EXPECT_EQ(probe.tags.value("date"), "2002");
}

// While the encoder still works the WAV stays, even though its MP3 already exists.
TEST_F(PendingConversionsTest, WavStaysWhileEncoding)
{
    m_tools.replace("lame", "lame-slow.sh");
    qputenv("SLOW_LAME_GATE", QFile::encodeName(at("gate")));
    PendingConversions list;
    const QString wav = at("take.wav");
    ASSERT_TRUE(WriteToneWav(wav));
    ASSERT_TRUE(start(list, wav));
    qunsetenv("SLOW_LAME_GATE");
    ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(at("take.mp3")); }, 10000));
    for (int pass = 0; pass < 3; ++pass)
        EXPECT_FALSE(list.UpdatePendingConversions());
    EXPECT_TRUE(QFileInfo::exists(wav));
    ASSERT_TRUE(WriteAll(at("gate"), ""));
    EXPECT_TRUE(WaitFor([&] { return list.UpdatePendingConversions(); }, 10000));
    EXPECT_FALSE(QFileInfo::exists(wav));
    EXPECT_TRUE(ProbeFile(at("take.mp3")).ok);
}

// A failed or missing encoder leaves the WAV, and its pair stays pending.
TEST_F(PendingConversionsTest, FailedEncoderKeepsWav)
{
    for (const char *script : {"fails-after-partial-output.sh", ""}) {
        SCOPED_TRACE(script);
        if (*script)
            m_tools.replace("lame", script);
        else
            m_tools.remove("lame");
        PendingConversions list;
        const QString wav = at("take.wav");
        ASSERT_TRUE(WriteToneWav(wav));
        ASSERT_TRUE(start(list, wav));
        // Until the encoder has ended and its end has been noticed.
        ASSERT_TRUE(WaitFor([&] { return list.runningEncoders() == 0; }, 10000));
        EXPECT_FALSE(list.UpdatePendingConversions());
        EXPECT_TRUE(QFileInfo::exists(wav));
        EXPECT_EQ(list.count(), 1);
    }
}

// A file that is not a WAV is not handed to the encoder: its MP3 would be the file itself.
TEST_F(PendingConversionsTest, OnlyWavFiles)
{
    PendingConversions list;
    ASSERT_TRUE(WriteAll(at("song.mp3"), "mp3"));
    EXPECT_FALSE(start(list, at("song.mp3")));
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(ReadAll(at("song.mp3")), QByteArray("mp3"));
}

// Closing the program while an encoder runs lets the encoder finish its MP3.
TEST_F(PendingConversionsTest, EncoderOutlivesTheList)
{
    m_tools.replace("lame", "lame-slow.sh");
    qputenv("SLOW_LAME_GATE", QFile::encodeName(at("gate")));
    auto list = std::make_unique<PendingConversions>();
    const QString wav = at("take.wav");
    ASSERT_TRUE(WriteToneWav(wav));
    ASSERT_TRUE(start(*list, wav));
    qunsetenv("SLOW_LAME_GATE");
    ASSERT_TRUE(WaitFor([&] { return QFileInfo::exists(at("take.mp3")); }, 10000));
    list.reset();
    ASSERT_TRUE(WriteAll(at("gate"), ""));
    EXPECT_TRUE(WaitFor([&] { return ProbeFile(at("take.mp3")).ok; }, 10000));
    EXPECT_TRUE(QFileInfo::exists(wav));
}

// The temporary folder's cleanup deletes its files, not its subfolders or hidden files.
TEST(TemporaryFiles, DeleteFilesInFolder)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    QDir().mkpath(folder + "sub");
    for (const char *name : {"1234567.wav", "a.mp3", ".keep", "sub/inner.wav"})
        ASSERT_TRUE(WriteAll(folder + name, "x"));
    DeleteFilesInFolder(folder);
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              QStringList({".keep", "sub"}));
    EXPECT_TRUE(QFileInfo::exists(folder + "sub/inner.wav"));
}
