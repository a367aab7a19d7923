// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "converter/SourceFolder.h"

#include "QtPrinters.h"
#include "TestFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A folder gives its sound files of the types the converter converts from, subfolders
// included, in name order, files before subfolders; other types, hidden files and links to
// folders (here one back up, which would never end) are left out.
TEST(SourceFolder, WalksSubfoldersForKnownTypes)
{
    QTemporaryDir dir;
    const QString root = dir.path() + QLatin1Char('/');
    for (const char *folder : {"album/b", "album/a", "album/.hidden"})
        QDir().mkpath(root + folder);
    for (const char *name : {"album/z.WAV", "album/B.mp3", "album/notes.txt", "album/cover.jpg", "album/x.3gp",
                             "album/track.cda", "album/noext", "album/a/1.flac", "album/a/2.Opus",
                             "album/b/3.ogg", "album/.hidden/4.wav", "album/._5.mp3"})
        ASSERT_TRUE(WriteAll(root + name, "x"));
    ASSERT_TRUE(QFile::link(root + "album", root + "album/b/loop"));
    ASSERT_TRUE(QFile::link(root + "album/z.WAV", root + "album/b/link.wav"));
    const QString album = root + "album";
    EXPECT_EQ(SourceFilesIn(album), QStringList({album + "/B.mp3", album + "/x.3gp", album + "/z.WAV",
                                                 album + "/a/1.flac", album + "/a/2.Opus", album + "/b/3.ogg",
                                                 album + "/b/link.wav"}));
    EXPECT_EQ(SourceFilesIn(album, 2), QStringList({album + "/B.mp3", album + "/x.3gp"}));
    EXPECT_EQ(SourceFilesIn(root + "missing"), QStringList());
    EXPECT_EQ(SourceFilesIn(album + "/z.WAV"), QStringList());
}

// The types: every type of the open dialog but CD tracks.
TEST(SourceFolder, Types)
{
    EXPECT_EQ(ConverterSourceTypes().size(), 21);
    EXPECT_TRUE(IsConverterSource("/a/b.Amr"));
    EXPECT_TRUE(IsConverterSource("b.opus"));
    EXPECT_FALSE(IsConverterSource("b.cda"));
    EXPECT_FALSE(IsConverterSource("b.mp"));
    EXPECT_FALSE(IsConverterSource("wav"));
    EXPECT_FALSE(IsConverterSource("b."));
}
