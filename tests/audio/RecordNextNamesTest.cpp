// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "audio/RecordNextNames.h"

#include "QtPrinters.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {
const QString Automatic = QStringLiteral("/rec/2024-03-09/Audio_20240309_140507.wav");

// The next recording's name: the automatic one without a pool line; a pool line in the
// automatic name's folder with ".wav", made free like an automatic name; a line that no file
// name can hold gives the automatic name and says so.
TEST(RecordNextNames, NameNextRecording)
{
    const QSet<QString> taken{"/rec/2024-03-09/Taken.wav", "/rec/2024-03-09/Taken_2.wav"};
    const auto isTaken = [&](const QString &name) { return taken.contains(name); };
    const QString longest = QString(251, QLatin1Char('x'));
    const struct
    {
        const char *row;
        QString line;
        QString file;
        bool unusable;
    } cases[] = {
        {"no pool line", "", Automatic, false},
        {"pool line", "Lecture 1", "/rec/2024-03-09/Lecture 1.wav", false},
        {"taken name", "Taken", "/rec/2024-03-09/Taken_3.wav", false},
        {"leading dash and quotes", "-\"x\" $y", "/rec/2024-03-09/-\"x\" $y.wav", false},
        {"slash", "a/b", Automatic, true},
        {"NUL", QStringLiteral("a") + QChar(0) + QStringLiteral("b"), Automatic, true},
        {"dot dot", "..", "/rec/2024-03-09/...wav", false},
        {"longest that fits", longest, "/rec/2024-03-09/" + longest + ".wav", false},
        {"too long", longest + "x", Automatic, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        const NextRecordingName next = NameNextRecording(Automatic, c.line, isTaken);
        EXPECT_EQ(next.file, c.file);
        EXPECT_EQ(next.poolLineUnusable, c.unusable);
    }
}

// A taken name of the longest kind whose "_2" would not fit falls back to the automatic name.
TEST(RecordNextNames, TakenLongestName)
{
    const QString longest = QString(251, QLatin1Char('y'));
    const auto everyName = [&](const QString &name) { return name.endsWith(longest + ".wav"); };
    const NextRecordingName next = NameNextRecording(Automatic, longest, everyName);
    EXPECT_EQ(next.file, Automatic);
    EXPECT_TRUE(next.poolLineUnusable);
}

// What a file name can hold on this system, counted in bytes.
TEST(RecordNextNames, FitsFileName)
{
    EXPECT_TRUE(FitsFileName("a.wav"));
    EXPECT_TRUE(FitsFileName(QString(255, QChar(0x61))));
    EXPECT_FALSE(FitsFileName(QString(256, QChar(0x61))));
    // "ä" is two bytes.
    EXPECT_FALSE(FitsFileName(QString(128, QChar(0xe4))));
    EXPECT_TRUE(FitsFileName(QString(127, QChar(0xe4))));
    for (const QString &bad : {QString(), QString("."), QString(".."), QString("a/b")})
        EXPECT_FALSE(FitsFileName(bad)) << bad.toStdString();
}
} // namespace
