// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// The media device on a real sound server: the PulseAudio server with a null sink that
// ./test.sh starts. A tone played into the null sink is recorded through the remapped source
// "virtmic"; a file played by the device is captured from the sink's monitor.
#include "audio/MediaDevice.h"

#include "AudioTestTools.h"
#include "TestFolders.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstring>

namespace {
using Mode = MediaDevice::Mode;

const QString Template = QStringLiteral(WAVORIN_PROGRAM_DIR "bin/main.wav");

// Where a tone stands in interleaved stereo samples: the first and the last frame louder than
// a quarter of full scale, and how many frames in between are that loud.
struct ToneSpan
{
    qint64 first = -1;
    qint64 last = -1;
    qint64 loud = 0;
};

ToneSpan FindTone(const std::vector<short> &samples, int channels)
{
    ToneSpan span;
    for (qint64 i = 0; i < qint64(samples.size()); ++i) {
        if (std::abs(int(samples[size_t(i)])) > 8192) {
            const qint64 frame = i / channels;
            if (span.first < 0)
                span.first = frame;
            if (frame != span.last)
                ++span.loud;
            span.last = frame;
        }
    }
    return span;
}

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
};

// A 1.5 s tone played into the null sink while the device records arrives whole in the saved
// file, in the template's format.
TEST_F(PulseDeviceTest, RecordsTheToneFromTheSoundServer)
{
    ASSERT_TRUE(MakeTone(path("tone.wav"), 1.5, 1000.0));
    MediaDevice device;
    device.setFileName(Template);
    ASSERT_TRUE(device.open());
    device.setFileName(path("rec.wav"));
    ASSERT_TRUE(device.save());
    ASSERT_TRUE(device.open());
    ASSERT_TRUE(device.startRecording()) << device.errorText().toStdString();
    QTest::qWait(300);

    QProcess player;
    player.start(QStringLiteral("paplay"), {QStringLiteral("--device=nullsink"), path("tone.wav")});
    ASSERT_TRUE(player.waitForFinished(10000)) << player.errorString().toStdString();
    QTest::qWait(500);
    ASSERT_EQ(device.mode(), Mode::Recording) << device.errorText().toStdString();
    ASSERT_TRUE(device.stop());
    ASSERT_TRUE(device.save()) << device.errorText().toStdString();

    const ReadSound r = ReadBack(path("rec.wav"));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.sampleRate, 44100);
    EXPECT_EQ(r.channels, 2);
    ASSERT_GE(FindTone(r.samples, r.channels).first, 0) << "no tone was recorded";
    // The server passes the samples through untouched: the recording holds the tone exactly,
    // not one sample lost or changed.
    const ReadSound played = ReadBack(path("tone.wav"));
    EXPECT_GE(FindExactCopy(r.samples, played.samples, r.channels), 0);
}

// A file played by the device reaches the sink whole: its last tenth of a second is not cut
// off when playback ends, and the device ends Stopped at the file's length.
TEST_F(PulseDeviceTest, PlaysTheWholeFileIntoTheSoundServer)
{
    ASSERT_TRUE(MakeTone(path("tone.wav"), 1.0, 880.0));
    QProcess monitor;
    monitor.start(QStringLiteral("parecord"),
                  {QStringLiteral("--device=nullsink.monitor"), QStringLiteral("--raw"),
                   QStringLiteral("--format=s16le"), QStringLiteral("--rate=44100"),
                   QStringLiteral("--channels=2"), QStringLiteral("--latency-msec=10"),
                   path("heard.raw")});
    ASSERT_TRUE(monitor.waitForStarted());
    QTest::qWait(400);

    MediaDevice device;
    device.setFileName(path("tone.wav"));
    ASSERT_TRUE(device.open());
    ASSERT_TRUE(device.play()) << device.errorText().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return device.mode() != Mode::Playing; }, 5000));
    EXPECT_EQ(device.mode(), Mode::Stopped) << device.errorText().toStdString();
    EXPECT_EQ(device.position(), 1000);
    QTest::qWait(400);
    ::kill(pid_t(monitor.processId()), SIGINT);
    ASSERT_TRUE(monitor.waitForFinished(5000));

    const QByteArray raw = ReadAll(path("heard.raw"));
    std::vector<short> heard(size_t(raw.size()) / sizeof(short));
    std::memcpy(heard.data(), raw.constData(), heard.size() * sizeof(short));
    const ToneSpan tone = FindTone(heard, 2);
    ASSERT_GE(tone.first, 0) << "nothing was heard";
    EXPECT_NEAR(double(tone.last - tone.first) / 44100.0, 1.0, 0.01);
}

} // namespace
