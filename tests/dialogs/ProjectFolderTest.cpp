// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "TestFolders.h"
#include "dialogs/ProjectFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/mount.h>

namespace {
const char *name(ProjectFolderCheck check)
{
    switch (check) {
    case ProjectFolderCheck::Usable: return "Usable";
    case ProjectFolderCheck::Missing: return "Missing";
    case ProjectFolderCheck::Relative: return "Relative";
    case ProjectFolderCheck::NotAFolder: return "NotAFolder";
    case ProjectFolderCheck::NotWritable: return "NotWritable";
    }
    return "?";
}

// What a typed project folder is judged to be: empty and missing folders are missing, paths
// that do not start at the root are relative even when they exist here, files (with or
// without a "/" at the end) are no folders, and an existing folder is usable with or
// without its "/".
TEST(ProjectFolder, CheckTypedText)
{
    QTemporaryDir dir;
    const QString root = dir.path() + "/";
    QDir().mkpath(root + "rec");
    WriteAll(root + "take.wav", "RIFF");
    // A relative path that does exist from the current folder still counts as relative.
    QDir::setCurrent(root);

    const struct
    {
        QString text;
        ProjectFolderCheck expected;
    } cases[] = {
        {"", ProjectFolderCheck::Missing},
        {root + "nothing/", ProjectFolderCheck::Missing},
        {root + "nothing/deeper/", ProjectFolderCheck::Missing},
        {"rec/", ProjectFolderCheck::Relative},
        {"./rec", ProjectFolderCheck::Relative},
        {"~/rec/", ProjectFolderCheck::Relative},
        {root + "take.wav", ProjectFolderCheck::NotAFolder},
        {root + "take.wav/", ProjectFolderCheck::NotAFolder},
        {root + "rec/", ProjectFolderCheck::Usable},
        {root + "rec", ProjectFolderCheck::Usable},
        {"/proc/", ProjectFolderCheck::NotWritable},
    };
    for (const auto &c : cases)
        EXPECT_STREQ(name(CheckProjectFolder(c.text)), name(c.expected)) << c.text.toStdString();
    // Trying to write leaves nothing behind.
    EXPECT_EQ(QDir(root + "rec").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

// A folder on a disk mounted read-only is no place for recordings, even for root.
TEST(ProjectFolder, ReadOnlyDisk)
{
    SmallDisk disk(1 << 20);
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a disk here";
    QDir().mkpath(disk.path() + "rec");
    EXPECT_STREQ(name(CheckProjectFolder(disk.path() + "rec/")), "Usable");
    ASSERT_EQ(::mount(nullptr, QFile::encodeName(disk.path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    EXPECT_STREQ(name(CheckProjectFolder(disk.path() + "rec/")), "NotWritable");
}

// A folder chosen in the browser gets one "/" at its end; the root stays "/".
TEST(ProjectFolder, ChosenFolderText)
{
    EXPECT_EQ(ChosenProjectFolder("/"), QString("/"));
    EXPECT_EQ(ChosenProjectFolder("/home/user/Recordings"), QString("/home/user/Recordings/"));
    EXPECT_EQ(ChosenProjectFolder("/home/user/Recordings/"), QString("/home/user/Recordings/"));
}
} // namespace
