// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// Peak levels where the samples pass, what the meter makes of them, and the waveform.
#include "audio/SoundLevels.h"

#include "AudioTestTools.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Each sample format's full scale reads as 1, and every channel is measured apart; a take
// empties the tap.
TEST(SoundLevelsTest, TapMeasuresEveryFormatAndChannel)
{
    struct Case { const char *name; QAudioFormat::SampleFormat format; std::vector<double> left, right; float expectLeft, expectRight; };
    const Case cases[] = {
        {"16-bit", QAudioFormat::Int16, {0.25, -1.0}, {0.5, 0.0}, 1.0f, 0.5f},
        {"32-bit", QAudioFormat::Int32, {-0.5, 0.125}, {0.0, 0.0}, 0.5f, 0.0f},
        {"float", QAudioFormat::Float, {0.75, -0.25}, {-0.5, 0.1}, 0.75f, 0.5f},
        {"8-bit", QAudioFormat::UInt8, {0.5, 0.0}, {-1.0, 0.0}, 0.5f, 1.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QAudioFormat f;
        f.setSampleFormat(c.format);
        const int bytes = f.bytesPerSample();
        std::vector<char> data(c.left.size() * 2 * size_t(bytes));
        auto put = [&](size_t index, double v) {
            char *p = data.data() + index * size_t(bytes);
            switch (c.format) {
            case QAudioFormat::Int16: { const qint16 s = qint16(std::lround(std::clamp(v * 32768.0, -32768.0, 32767.0))); std::memcpy(p, &s, 2); break; }
            case QAudioFormat::Int32: { const qint32 s = qint32(std::llround(std::clamp(v * 2147483648.0, -2147483648.0, 2147483647.0))); std::memcpy(p, &s, 4); break; }
            case QAudioFormat::Float: { const float s = float(v); std::memcpy(p, &s, 4); break; }
            default: { const quint8 s = quint8(std::clamp(std::lround(v * 128.0) + 128, 0L, 255L)); std::memcpy(p, &s, 1); break; }
            }
        };
        for (size_t i = 0; i < c.left.size(); ++i) {
            put(2 * i, c.left[i]);
            put(2 * i + 1, c.right[i]);
        }
        LevelTap tap;
        float peaks[LevelTap::MaxChannels] = {};
        EXPECT_EQ(tap.take(peaks, LevelTap::MaxChannels), 0);
        tap.feed(data.data(), qint64(c.left.size()), c.format, 2);
        ASSERT_EQ(tap.take(peaks, LevelTap::MaxChannels), 2);
        EXPECT_NEAR(peaks[0], c.expectLeft, 0.01);
        EXPECT_NEAR(peaks[1], c.expectRight, 0.01);
        ASSERT_EQ(tap.take(peaks, LevelTap::MaxChannels), 2);
        EXPECT_EQ(peaks[0], 0.0f);
    }
}

// The peak hold stays for its time, then falls to the level; a full-scale sample lights the
// clipping sign for its time; a lower one does not.
TEST(SoundLevelsTest, MeterHoldsPeaksAndShowsClipping)
{
    MeterState meter;
    const float loud[2] = {0.8f, 1.0f};
    const float quiet[2] = {0.1f, 0.1f};
    meter.update(loud, 2, 0);
    EXPECT_FLOAT_EQ(meter.level(0), 0.8f);
    EXPECT_FALSE(meter.clipped(0));
    EXPECT_TRUE(meter.clipped(1));
    meter.update(quiet, 2, 1000);
    EXPECT_FLOAT_EQ(meter.hold(0), 0.8f);
    EXPECT_LT(meter.level(0), 0.8f);
    EXPECT_TRUE(meter.clipped(1));
    for (qint64 t = 1050; t <= 2500; t += 50)
        meter.update(quiet, 2, t);
    EXPECT_LT(meter.hold(0), 0.2f);
    EXPECT_FALSE(meter.clipped(1));
    meter.reset();
    EXPECT_EQ(meter.level(0), 0.0f);
}

// Columns keep the highest peak of their stretch; a long sound folds pairs of columns so the
// count never passes its bound, and peaks survive the folding.
TEST(SoundLevelsTest, WaveformStaysBoundedAndKeepsPeaks)
{
    Waveform wave(44100);
    EXPECT_EQ(wave.framesPerColumn(), 441);
    wave.add(0.25f, 441 * 3);
    wave.add(0.75f, 100);
    EXPECT_EQ(wave.columns().size(), 4u);
    EXPECT_NEAR(wave.peakBetween(0, 441 * 3), 0.25, 0.001);
    EXPECT_NEAR(wave.peakBetween(441 * 3, 441 * 3 + 100), 0.75, 0.001);
    const qint64 hour = qint64(44100) * 3600;
    wave.add(1.0f, 441);
    wave.add(0.1f, hour);
    EXPECT_LE(wave.columns().size(), size_t(Waveform::MaxColumns));
    EXPECT_EQ(wave.frames(), 441 * 4 + 100 + hour);
    EXPECT_NEAR(wave.peakBetween(0, 441 * 4), 1.0, 0.001);
    EXPECT_NEAR(wave.peakBetween(hour / 2, hour / 2 + 441), 0.1, 0.001);
}

// Built from a file in one pass: a tone at half scale shows half scale throughout, over every
// frame; a missing file fails with a reason, and a cancelled build stops.
TEST(SoundLevelsTest, WaveformOfAFile)
{
    QTemporaryDir dir;
    const QString tone = dir.path() + QStringLiteral("/tone.wav");
    ASSERT_TRUE(MakeTone(tone, 3.0, 440, 0.5));
    Waveform wave;
    QString error;
    ASSERT_TRUE(Waveform::Build(tone, &wave, nullptr, &error)) << error.toStdString();
    EXPECT_EQ(wave.frames(), 3 * 44100);
    EXPECT_NEAR(wave.peakBetween(0, wave.frames()), 0.5, 0.01);
    EXPECT_NEAR(wave.peakBetween(44100, 44100 + 441), 0.5, 0.01);

    EXPECT_FALSE(Waveform::Build(dir.path() + QStringLiteral("/none.wav"), &wave, nullptr, &error));
    EXPECT_FALSE(error.isEmpty());
    std::atomic<bool> cancel{true};
    error.clear();
    EXPECT_FALSE(Waveform::Build(tone, &wave, &cancel, &error));
    EXPECT_TRUE(error.isEmpty());
}

} // namespace
