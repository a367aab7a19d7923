// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "presentation/TimeText.h"

#include "QtPrinters.h"
#include <gtest/gtest.h>

namespace {
// Hours, minutes and seconds take two digits at least, milliseconds three; hours are never cut.
TEST(TimeText, Examples)
{
    const struct { qint32 ms; const char *text; } cases[] = {
        {0, "00:00:00.000"}, {5, "00:00:00.005"}, {999, "00:00:00.999"}, {1000, "00:00:01.000"},
        {61001, "00:01:01.001"}, {3723456, "01:02:03.456"}, {3599999, "00:59:59.999"},
        {3600000, "01:00:00.000"}, {36000000, "10:00:00.000"}, {359999999, "99:59:59.999"},
        {360000000, "100:00:00.000"}, {2147483647, "596:31:23.647"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MillisecondsToTimeText(c.ms), QString(c.text)) << c.ms;
}

// With milliseconds chosen, labels show the plain count, and a reset label reads "0".
TEST(TimeText, LabelFollowsOption)
{
    EXPECT_EQ(TimeLabelText(3723456, true), QString("3723456"));
    EXPECT_EQ(TimeLabelText(61001, true), QString("61001"));
    EXPECT_EQ(TimeLabelText(3723456, false), QString("01:02:03.456"));
    EXPECT_EQ(ZeroTimeText(true), QString("0"));
    EXPECT_EQ(ZeroTimeText(false), QString("00:00:00.000"));
}
}
