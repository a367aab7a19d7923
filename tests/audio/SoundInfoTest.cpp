// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "audio/SoundFiles.h"

#include <gtest/gtest.h>

#include <limits>

namespace {
// Milliseconds and frames convert exactly as before for real lengths, and without overflow
// for a file that reports the largest frame count (a FLAC stream of unknown length does).
TEST(SoundInfo, ConversionsNeverOverflow)
{
    const qint64 most = std::numeric_limits<qint64>::max();
    const struct { int rate; qint64 frames; qint64 ms; } cases[] = {
        {44100, 44100, 1000}, {44100, 44099, 999}, {44100, 1, 0}, {8000, 12345678, 1543209},
        {48000, 0, 0}, {44100, most, most / 44100 * 1000 + (most % 44100) * 1000 / 44100},
        {1, most, most}, {2, most, most},
    };
    for (const auto &c : cases) {
        SoundInfo info;
        info.sampleRate = c.rate;
        info.channels = 2;
        info.frames = c.frames;
        EXPECT_EQ(info.lengthMs(), c.ms) << c.rate << " " << c.frames;
        if (c.frames < 1000000000) {
            EXPECT_EQ(info.msToFrames(c.ms) <= c.frames, true);
            EXPECT_EQ(info.framesToMs(info.msToFrames(c.ms)), c.ms);
        }
    }
    SoundInfo info;
    info.sampleRate = 44100;
    EXPECT_EQ(info.msToFrames(most), most);
    EXPECT_EQ(info.msToFrames(1000), 44100);
    EXPECT_EQ(info.msToFrames(1), 45);
    EXPECT_EQ(info.msToFrames(-5), 0);
    EXPECT_EQ(info.framesToMs(-44100), -1000);
}
}
