// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// The media device on a real sound server: the PulseAudio server with a null sink that
// ./test.sh starts. Sound played into the null sink is recorded through the remapped source
// "virtmic"; a file played by the device is captured from the sink's monitor.
#include "audio/AudioEngine.h"
#include "audio/MediaDevice.h"

#include "AudioTestTools.h"
#include "TestFolders.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>

namespace {
using Mode = MediaDevice::Mode;

const QString Template = QStringLiteral(WAVORIN_PROGRAM_DIR "bin/main.wav");

// The frame at which needle's samples appear unchanged in haystack, or -1.
qint64 FindExactCopy(const std::vector<short> &haystack, const std::vector<short> &needle, int channels)
{
    size_t key = 0;
    while (key < needle.size() && needle[key] == 0)
        ++key;
    if (key == needle.size())
        return -1;
    for (size_t i = key; i + needle.size() - key <= haystack.size(); ++i) {
        if (haystack[i] != needle[key] || (i - key) % size_t(channels) != 0)
            continue;
        if (std::equal(needle.begin(), needle.end(), haystack.begin() + qsizetype(i - key)))
            return qint64(i - key) / channels;
    }
    return -1;
}

// Loud pseudo-random stereo noise: no stretch of it looks like another.
std::vector<short> Noise(qint64 frames, quint32 seed)
{
    std::vector<short> noise(size_t(frames) * 2);
    for (short &v : noise) {
        seed = seed * 1664525u + 1013904223u;
        v = short((int(seed >> 16) - 32768) / 2);
    }
    return noise;
}

// A WAV of quiet frames of silence, then samples.
bool MakeQuietThen(const QString &path, qint64 quiet, const std::vector<short> &samples)
{
    return MakeSound(path, qint64(samples.size()) / 2 + quiet, 44100, 2, 0, [&](qint64 i) {
        const qint64 k = i - 2 * quiet;
        return k >= 0 ? samples[size_t(k)] / 32768.0 : 0.0;
    });
}

class PulseDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("PULSE_SERVER"))
            << "PULSE_SERVER is not set: run the tests through ./test.sh, which starts the "
               "test sound server (scripts/pulse.sh)";
    }

    QString path(const char *name) const { return m_dir.path() + QLatin1Char('/') + QLatin1String(name); }

    ScopedEnv m_noVirtualCard{"WAVORIN_AUDIO", QByteArray()};
    QTemporaryDir m_dir;
    AudioEngine m_engine;
};

// A second and a half of noise played into the null sink while the device records arrives in
// the saved file exactly, in the template's format: not one sample lost or changed. (Silence
// before and after it, because the server may drop the first milliseconds while its sink wakes
// up.)
TEST_F(PulseDeviceTest, RecordsWhatTheSoundServerPlays)
{
    const std::vector<short> noise = Noise(44100 * 3 / 2, 12345);
    const std::vector<short> played = [&] {
        std::vector<short> v = noise;
        v.resize(v.size() + 44100 * 3 / 10 * 2, 0);
        return v;
    }();
    ASSERT_TRUE(MakeQuietThen(path("played.wav"), 44100 * 3 / 10, played));
    MediaDevice device(m_engine);
    device.setFileName(Template);
    ASSERT_TRUE(device.open());
    device.setFileName(path("rec.wav"));
    ASSERT_TRUE(device.save());
    ASSERT_TRUE(device.open());
    ASSERT_TRUE(device.startRecording()) << device.errorText().toStdString();
    QTest::qWait(300);

    QProcess player;
    player.start(QStringLiteral("paplay"), {QStringLiteral("--device=nullsink"), path("played.wav")});
    ASSERT_TRUE(player.waitForFinished(10000)) << player.errorString().toStdString();
    QTest::qWait(300);
    ASSERT_EQ(device.mode(), Mode::Recording) << device.errorText().toStdString();
    ASSERT_TRUE(device.stop());
    ASSERT_TRUE(device.save()) << device.errorText().toStdString();

    const ReadSound r = ReadBack(path("rec.wav"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.sampleRate, 44100);
    EXPECT_EQ(r.channels, 2);
    EXPECT_GE(FindExactCopy(r.samples, noise, r.channels), 0);
}

// A file played by the device reaches the sink whole and unchanged: its last tenth of a second
// is not cut off when playback ends, and the device ends Stopped at the file's length. (Silence
// first, because the server may drop the first milliseconds while its sink wakes up.)
TEST_F(PulseDeviceTest, PlaysTheWholeFileIntoTheSoundServer)
{
    const std::vector<short> noise = Noise(44100, 54321);
    ASSERT_TRUE(MakeQuietThen(path("played.wav"), 44100 * 3 / 10, noise));
    QProcess monitor;
    monitor.start(QStringLiteral("parecord"),
                  {QStringLiteral("--device=nullsink.monitor"), QStringLiteral("--raw"),
                   QStringLiteral("--format=s16le"), QStringLiteral("--rate=44100"),
                   QStringLiteral("--channels=2"), QStringLiteral("--latency-msec=10"),
                   path("heard.raw")});
    ASSERT_TRUE(monitor.waitForStarted());
    QTest::qWait(400);

    MediaDevice device(m_engine);
    device.setFileName(path("played.wav"));
    ASSERT_TRUE(device.open());
    ASSERT_TRUE(device.play()) << device.errorText().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return device.mode() != Mode::Playing; }, 5000));
    EXPECT_EQ(device.mode(), Mode::Stopped) << device.errorText().toStdString();
    EXPECT_EQ(device.position(), 1300);
    QTest::qWait(400);
    ::kill(pid_t(monitor.processId()), SIGINT);
    ASSERT_TRUE(monitor.waitForFinished(5000));

    const QByteArray raw = ReadAll(path("heard.raw"));
    std::vector<short> heard(size_t(raw.size()) / sizeof(short));
    std::memcpy(heard.data(), raw.constData(), heard.size() * sizeof(short));
    ASSERT_TRUE(std::any_of(heard.begin(), heard.end(), [](short v) { return v != 0; }))
        << "nothing was heard";
    EXPECT_GE(FindExactCopy(heard, noise, 2), 0);
}

} // namespace
