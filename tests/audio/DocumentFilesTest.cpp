// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "audio/DocumentFiles.h"
#include "audio/RecentFileList.h"

#include "QtPrinters.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {
using namespace DocumentFiles;

// The save path follows the two files' types, without regard to letter case, and the device.
TEST(DocumentFiles, SavePathTable)
{
    const struct { const char *working, *document; bool open; SavePath path; } cases[] = {
        {"/a/x.mp3", "/b/y.MP3", false, SavePath::Copy},
        {"/a/x.Mp3", "/a/x.mp3", true, SavePath::Copy},
        {"/a/x.wav", "/b/y.WAV", true, SavePath::WavSave},
        {"/a/x.wav", "/b/y.wav", false, SavePath::Export},
        {"/a/x.wav", "/b/y.mp3", true, SavePath::Export},
        {"/a/x.mp3", "/b/y.wav", true, SavePath::Export},
        {"/a/x.ogg", "/b/y.ogg", true, SavePath::Export},
        {"/a.mp3/x", "/b/y.mp3", true, SavePath::Export},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SavePathFor(c.working, c.document, c.open), c.path) << c.working << " -> " << c.document;
}

// WAV, MP3 and CD audio open as they are; every other type, and a name without one, is imported.
TEST(DocumentFiles, OpensDirectly)
{
    for (const char *path : {"/m/a.wav", "/m/a.WAV", "/m/b.Mp3", "/m/Track01.cda", "/m/-x.wav"})
        EXPECT_TRUE(OpensDirectly(path)) << path;
    for (const char *path : {"/m/a.ogg", "/m/a.flac", "/m/a", "/m.wav/a", "/m/a.wav.ogg", "/m/a.wave"})
        EXPECT_FALSE(OpensDirectly(path)) << path;
}

// An import goes to the temporary folder under the source's name; a name that holds an open
// document's sound is passed over for the next free one.
TEST(DocumentFiles, ImportTargetAvoidsOpenDocuments)
{
    const QString temp = "/s/Temp_Files/";
    QSet<QString> open;
    auto inUse = [&open](const QString &name) { return open.contains(name); };
    EXPECT_EQ(ImportTarget(temp, "/music/a.ogg", inUse), temp + "a.wav");
    EXPECT_EQ(ImportTarget(temp, "/other/a.b.flac", inUse), temp + "a.b.wav");
    open << temp + "a.wav";
    EXPECT_EQ(ImportTarget(temp, "/other/a.flac", inUse), temp + "a_2.wav");
    open << temp + "a_2.wav";
    EXPECT_EQ(ImportTarget(temp, "/other/a.flac", inUse), temp + "a_3.wav");
    // Blanks, quotes, a leading dash and other letters stay as they are.
    EXPECT_EQ(ImportTarget(temp, "/m/-x $(ls) \"q\" é.ogg", inUse), temp + "-x $(ls) \"q\" é.wav");
}

// A drop counts when the extension, upper-cased, occurs anywhere in the converter's types.
TEST(DocumentFiles, DropTest)
{
    for (const char *path : {"/m/a.wav", "/m/a.ogg", "/m/b.Flac", "/m/x.mp", "/m/y.A", "/m/z.opus", "/m/s.au"})
        EXPECT_TRUE(DropAccepted(path)) << path;
    for (const char *path : {"/m/a.cda", "/m/a.3gp", "/m/a.amr", "/m/noext", "/m/dot.", "/m.wav/noext", "/m/a.txt"})
        EXPECT_FALSE(DropAccepted(path)) << path;
}

// Choosing a type in the save dialog gives the name that type's extension, in lower case.
TEST(DocumentFiles, SaveTypeChange)
{
    EXPECT_EQ(SaveFilterPattern(0), QString("*.WAV"));
    EXPECT_EQ(SaveFilterPattern(2), QString("*.OGG"));
    EXPECT_EQ(SaveFilterPattern(18), QString("*.OPUS"));
    EXPECT_EQ(SaveFilterPattern(19), QString());
    EXPECT_EQ(SaveFilterPattern(-1), QString());
    const struct { const char *name, *pattern, *result; } cases[] = {
        {"take1.wav", "*.OGG", "take1.ogg"},
        {"/rec/take1.wav", "*.MP3", "take1.mp3"},
        {"take1.WAV", "*.FLAC", "take1.flac"},
        {"take1.wav", "*.OPUS", "take1.opus"},
        {"take.1.wav", "*.AU", "take.1.au"},
        {"take1", "*.MP3", "take1.mp3"},
        {"take1.wav", "", "take1.wav"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NameForSaveType(c.name, c.pattern), QString(c.result)) << c.name << " " << c.pattern;
}

TEST(DocumentFiles, SmallHelpers)
{
    EXPECT_EQ(SingleSeparators("/a//b///c.wav"), QString("/a/b/c.wav"));
    EXPECT_EQ(ExportBitrate("128"), 128);
    EXPECT_EQ(ExportBitrate("fast"), 192);
    EXPECT_EQ(ExportBitrate(""), 192);
}

QStringList Numbered(int from, int to)
{
    QStringList paths;
    for (int i = from; i <= to; ++i)
        paths << QString("/m/f%1.wav").arg(i);
    return paths;
}

// Newest first; a path already listed moves to the top; other spellings are other items.
TEST(RecentFileList, OrderAndIdentity)
{
    RecentFileList list;
    list.Add("/m/a.wav", true);
    list.Add("/m/b.mp3", true);
    list.Add("/m/a.wav", true);
    list.Add("/m/A.wav", true);
    list.Add("/m//a.wav", true);
    list.Add("", true);
    EXPECT_EQ(list.paths(), QStringList({"/m//a.wav", "/m/A.wav", "/m/a.wav", "/m/b.mp3"}));
    list.Add("/m/b.mp3", false);
    EXPECT_EQ(list.paths().last(), QString("/m/b.mp3"));
    EXPECT_EQ(list.paths().size(), 4);
}

// A 21st file pushes the last one out, at the top or at the end; a listed one pushes none.
TEST(RecentFileList, TwentyAtMost)
{
    RecentFileList list;
    list.Load(Numbered(1, 20));
    EXPECT_EQ(list.paths(), Numbered(1, 20));
    list.Add("/m/new.wav", true);
    EXPECT_EQ(list.paths().size(), 20);
    EXPECT_EQ(list.paths().first(), QString("/m/new.wav"));
    EXPECT_FALSE(list.paths().contains("/m/f20.wav"));
    list.Add("/m/f10.wav", true);
    EXPECT_EQ(list.paths().size(), 20);
    EXPECT_TRUE(list.paths().contains("/m/f19.wav"));
    list.Add("/m/end.wav", false);
    EXPECT_EQ(list.paths().size(), 20);
    EXPECT_EQ(list.paths().last(), QString("/m/end.wav"));
    EXPECT_FALSE(list.paths().contains("/m/f19.wav"));
}

// Deactivated, nothing changes; Clear empties; Load appends after what is there.
TEST(RecentFileList, DeactivateClearLoad)
{
    RecentFileList list;
    list.Add("/m/a.wav", true);
    list.setDeactivated(true);
    list.Add("/m/b.wav", true);
    EXPECT_EQ(list.paths(), QStringList({"/m/a.wav"}));
    list.setDeactivated(false);
    list.Load({"/m/c.wav", "", "/m/a.wav"});
    EXPECT_EQ(list.paths(), QStringList({"/m/c.wav", "/m/a.wav"}));
    list.Clear();
    EXPECT_TRUE(list.paths().isEmpty());
    EXPECT_EQ(RecentFileList::Caption("/m/Rock & Roll.mp3"), QString("Rock && Roll.mp3"));
}
} // namespace
