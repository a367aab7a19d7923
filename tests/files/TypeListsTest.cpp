// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "files/TypeLists.h"

#include "QtPrinters.h"
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
// Entry 0 is the whole text, then each piece ended by ";"; a piece after the last ";" is lost.
TEST(TypeLists, Split)
{
    QStringList list{"stale"};
    SplitTypeList(list, ConverterTypeList);
    ASSERT_EQ(list.size(), 20);
    EXPECT_EQ(list[0], ConverterTypeList);
    EXPECT_EQ(list[1], QString("*.WAV"));
    EXPECT_EQ(list[19], QString("*.OPUS"));
    SplitTypeList(list, OpenTypeList);
    EXPECT_EQ(list.size(), 23);
    SplitTypeList(list, "*.A;*.B");
    EXPECT_EQ(list, QStringList({"*.A;*.B", "*.A"}));
    SplitTypeList(list, "");
    EXPECT_EQ(list, QStringList({""}));
}

// The open filter names its all-types entry by the given text and offers 23 entries; the save
// filter offers the 19 converter types, WAV first; both end with "|".
TEST(TypeLists, FilterTexts)
{
    const QString open = BuildOpenFilter("Audiodateien");
    EXPECT_TRUE(open.startsWith("Audiodateien|" + OpenTypeList + "|(*.WAV)|*.WAV|(*.MP3)|*.MP3|"));
    EXPECT_TRUE(open.endsWith("(*.OPUS)|*.OPUS|"));
    EXPECT_EQ(open.count('|'), 2 * 23);
    const QString save = BuildSaveFilter();
    EXPECT_TRUE(save.startsWith("(*.WAV)|*.WAV|(*.MP3)|*.MP3|(*.OGG)|*.OGG|(*.AAC)|"));
    EXPECT_EQ(save.count('|'), 2 * 19);
    EXPECT_FALSE(save.contains("3GP"));
}

// The toolkit's filters keep every entry, its name and its order; each offers its patterns in
// both letter cases, since Linux file names keep theirs.
TEST(TypeLists, ToolkitFilters)
{
    const QRegularExpression shape("^(.*) \\(([^()]*)\\)$");
    const QStringList open = FilterTextToNameFilters(BuildOpenFilter("Audio files"));
    ASSERT_EQ(open.size(), 23);
    QStringList patterns;
    SplitTypeList(patterns, OpenTypeList);
    for (int i = 0; i < open.size(); ++i) {
        const QRegularExpressionMatch m = shape.match(open[i]);
        ASSERT_TRUE(m.hasMatch()) << open[i].toStdString();
        const QStringList offered = m.captured(2).split(' ');
        if (i == 0) {
            EXPECT_EQ(m.captured(1), QString("Audio files"));
            EXPECT_EQ(offered.size(), 2 * 22);
            continue;
        }
        EXPECT_EQ(m.captured(1), "(" + patterns[i] + ")");
        EXPECT_EQ(offered, QStringList({patterns[i], patterns[i].toLower()}));
    }
    const QStringList save = FilterTextToNameFilters(BuildSaveFilter());
    ASSERT_EQ(save.size(), 19);
    EXPECT_EQ(save[0], QString("(*.WAV) (*.WAV *.wav)"));
    EXPECT_EQ(save[18], QString("(*.OPUS) (*.OPUS *.opus)"));
    EXPECT_EQ(FilterTextToNameFilters("(*.JPG)|*.jpg|"), QStringList({"(*.JPG) (*.jpg *.JPG)"}));
}

// Names lose the extension from their last dot on; folders keep their dots.
TEST(TypeLists, NamesWithoutExtension)
{
    const struct { const char *path, *name, *stem; } cases[] = {
        {"/Music/take.1.wav", "take.1", "/Music/take.1"},
        {"/Music/take", "take", "/Music/take"},
        {"/my.music/take", "take", "/my.music/take"},
        {"take.MP3", "take", "take"},
        {"/Music/.wav", "", "/Music/"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(NameWithoutExtension(c.path), QString(c.name)) << c.path;
        EXPECT_EQ(PathWithoutExtension(c.path), QString(c.stem)) << c.path;
    }
}
}
