// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "TestFolders.h"
#include "files/FileTools.h"
#include "playlist/PlayListRules.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QStringList Sorted(const QStringList &texts, bool ascending)
{
    QStringList out;
    for (int i : PlayListSortOrder(texts, ascending))
        out << texts.at(i);
    return out;
}

// Play starts with the first selected row, or the first row when none is selected; after
// that each start takes the row after the one started last.
TEST(PlayListRules, NextIndex)
{
    const struct { int current, firstSelected, next; } cases[] = {
        {-1, -1, 0}, {-1, 0, 0}, {-1, 2, 2}, {0, -1, 1}, {0, 3, 1}, {4, 1, 5},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NextPlayListIndex(c.current, c.firstSelected), c.next) << c.current << ", " << c.firstSelected;
}

// Sizes are whole KB, cut down; a size that cannot be read shows as 0 KB.
TEST(PlayListRules, SizeText)
{
    const struct { qint64 bytes; const char *text; } cases[] = {
        {-1, "0 KB"}, {0, "0 KB"}, {1023, "0 KB"}, {1024, "1 KB"}, {2047, "1 KB"}, {1024000, "1000 KB"},
        {5LL * 1024 * 1024 * 1024, "5242880 KB"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PlayListSizeText(c.bytes), QString(c.text)) << c.bytes;
}

// A row holds the name, size and date of the file as it is, and its full path; a missing file
// gives 0 KB and no date.
TEST(PlayListRules, EntryOfFile)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/take one.wav";
    WriteAll(path, QByteArray(3000, 'x'));
    const PlayListEntry entry = PlayListEntryFor(path);
    EXPECT_EQ(entry.name, QString("take one.wav"));
    EXPECT_EQ(entry.size, QString("2 KB"));
    EXPECT_EQ(entry.date, FileDateText(path));
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$").match(entry.date).hasMatch());
    EXPECT_EQ(entry.path, path);

    const PlayListEntry gone = PlayListEntryFor(dir.path() + "/gone.mp3");
    EXPECT_EQ(gone.name, QString("gone.mp3"));
    EXPECT_EQ(gone.size, QString("0 KB"));
    EXPECT_EQ(gone.date, QString());
}

// Dropped files are taken by their extension, WAV or MP3 in any letter case.
TEST(PlayListRules, DropTypes)
{
    const struct { const char *path; bool taken; } cases[] = {
        {"/m/a.wav", true}, {"/m/a.WAV", true}, {"/m/a.Mp3", true}, {"/m/a.b.mp3", true},
        {"/m/a.ogg", false}, {"/m/a", false}, {"/m/a.wav.txt", false}, {"/m/x.mp3/b", false},
        {"/m/a.mp", false}, {"/m/a.wave", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsPlayListDropType(c.path), c.taken) << c.path;
}

// The file label while an entry plays: the second of five reads "name (2/5)".
TEST(PlayListRules, Label)
{
    EXPECT_EQ(PlayListLabel("take.wav", 1, 5), QString("take.wav (2/5)"));
    EXPECT_EQ(PlayListLabel("a (1).mp3", 0, 1), QString("a (1).mp3 (1/1)"));
}

// A click on the column sorted ascending makes it descending; every other click sorts its
// column ascending.
TEST(PlayListRules, SortState)
{
    int state = 0;
    QList<int> states;
    for (int column : {1, 1, 1, 0, 2, 2, 1})
        states << (state = NextSortState(state, column));
    EXPECT_EQ(states, QList<int>({2, -2, 2, 1, 3, -3, 2}));
}

// Sizes sort as text (1000 KB before 200 KB ascending), dates chronologically, and the
// descending order is the ascending one reversed; equal texts keep their order.
TEST(PlayListRules, SortOrder)
{
    const QStringList sizes = {"200 KB", "1000 KB", "30 KB", "200 KB"};
    EXPECT_EQ(Sorted(sizes, true), QStringList({"1000 KB", "200 KB", "200 KB", "30 KB"}));
    EXPECT_EQ(Sorted(sizes, false), QStringList({"30 KB", "200 KB", "200 KB", "1000 KB"}));
    EXPECT_EQ(PlayListSortOrder(sizes, true), std::vector<int>({1, 0, 3, 2}));

    const QStringList dates = {"2018-09-12 10:00:00", "2017-12-31 23:59:59", "2018-09-12 09:59:59", ""};
    EXPECT_EQ(Sorted(dates, true),
              QStringList({"", "2017-12-31 23:59:59", "2018-09-12 09:59:59", "2018-09-12 10:00:00"}));
    EXPECT_EQ(Sorted(dates, false),
              QStringList({"2018-09-12 10:00:00", "2018-09-12 09:59:59", "2017-12-31 23:59:59", ""}));
}

// Descending order folds the case of ASCII letters only: "b.wav" and "B.wav" count as equal,
// while an accented capital counts by its own code, after every ASCII letter.
TEST(PlayListRules, DescendingFoldsAsciiOnly)
{
    EXPECT_FALSE(PlayListSortsBefore("b.wav", "B.wav", false));
    EXPECT_FALSE(PlayListSortsBefore("B.wav", "b.wav", false));
    EXPECT_TRUE(PlayListSortsBefore("c.wav", "B.wav", false));
    EXPECT_TRUE(PlayListSortsBefore(QString::fromUtf8("Ä.wav"), "z.wav", false));
    EXPECT_TRUE(PlayListSortsBefore(QString::fromUtf8("ä.wav"), QString::fromUtf8("Ä.wav"), false));
    EXPECT_EQ(Sorted({"a.wav", "B.wav", "b.wav", "C.wav"}, false), QStringList({"C.wav", "B.wav", "b.wav", "a.wav"}));
}
} // namespace
