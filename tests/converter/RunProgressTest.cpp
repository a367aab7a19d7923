// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "converter/RunProgress.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

// The time left scales the time so far by the bytes still to do; before a file is over it
// is unknown, and a run of files of no size goes by their count.
TEST(RunProgress, TimeLeft)
{
    struct Case { qint64 elapsed, doneBytes, totalBytes; int done, total; qint64 left; };
    const Case cases[] = {
        {5000, 0, 1000, 0, 10, -1},         // nothing over yet
        {1000, 100, 1000, 1, 10, 9000},     // one of ten equal files
        {1000, 900, 1000, 1, 2, 111},       // the long file first
        {1000, 100, 1000, 1, 2, 9000},      // the short file first
        {2000, 0, 0, 2, 4, 2000},           // no sizes: by count
        {2000, 1000, 1000, 1, 2, 2000},     // the rest weighs nothing: by count
        {7000, 1000, 1000, 3, 3, 0},        // all over
    };
    for (const Case &c : cases)
        EXPECT_EQ(RunClock::Remaining(c.elapsed, c.doneBytes, c.totalBytes, c.done, c.total), c.left)
            << c.elapsed << " " << c.doneBytes << "/" << c.totalBytes;
}

// The clock counts files begun and over, weighs them by size and reads whole seconds.
TEST(RunProgress, Clock)
{
    RunClock clock;
    clock.begin({300, -1, 100});
    RunProgress p = clock.progress();
    EXPECT_EQ(p.total, 3);
    EXPECT_EQ(p.started, 0);
    EXPECT_EQ(p.remainingMs, -1);
    clock.fileStarted(1);
    clock.fileStarted(2);
    clock.fileFinished(0);
    p = clock.progress();
    EXPECT_EQ(p.started, 2);
    EXPECT_EQ(p.finished, 1);
    EXPECT_EQ(p.remainingMs, p.elapsedMs * 100 / 300);
    EXPECT_EQ(ClockText(3725000), "01:02:05");
    EXPECT_EQ(ClockText(999), "00:00:00");
    EXPECT_EQ(ClockText(-5), "00:00:00");
}
