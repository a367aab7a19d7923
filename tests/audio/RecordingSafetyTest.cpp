// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// What keeps a recording from being lost: the side file survives a killed program, a full
// disk ends the recording but keeps what fit, and sound beyond 4 GB is kept as RF64. And the
// virtual card is never chosen when no sound card exists.
#include "audio/AudioEngine.h"
#include "audio/MediaDevice.h"
#include "audio/SoundFiles.h"

#include "AudioTestTools.h"
#include "TestFolders.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <sndfile.h>

#include <csignal>
#include <sys/stat.h>

namespace {
using Mode = MediaDevice::Mode;

QString In(const QTemporaryDir &dir, const QString &name)
{
    return dir.path() + QLatin1Char('/') + name;
}

QByteArray Magic(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(4) : QByteArray();
}

// A recorder killed with SIGKILL leaves a playable WAV side file holding all but at most the
// last second of what it had recorded; the document's file is untouched.
TEST(RecordingSafetyTest, KilledRecorderLeavesPlayableSideFile)
{
    QTemporaryDir dir;
    const QString doc = In(dir, QStringLiteral("take.wav"));
    ASSERT_TRUE(MakeSound(doc, 0));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("WAVORIN_AUDIO"), QStringLiteral("virtual"));
    child.setProcessEnvironment(env);
    child.start(QStringLiteral(WAVORIN_AUDIO_CHILD), {QStringLiteral("record"), doc});
    ASSERT_TRUE(child.waitForStarted());

    qint64 recordedMs = 0;
    QByteArray pending;
    while (recordedMs < 2500) {
        ASSERT_TRUE(child.waitForReadyRead(5000)) << child.readAllStandardError().toStdString();
        pending += child.readAllStandardOutput();
        const QList<QByteArray> lines = pending.split('\n');
        pending = lines.last();
        for (qsizetype i = 0; i + 1 < lines.size(); ++i)
            recordedMs = lines[i].trimmed().toLongLong();
    }
    ::kill(pid_t(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished(5000));

    const QStringList side = HiddenFiles(dir.path());
    ASSERT_EQ(side.size(), 1);
    const QString sidePath = In(dir, side.first());
    EXPECT_EQ(Magic(sidePath), "RIFF");
    const ReadSound r = ReadBack(sidePath);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.sampleRate, 44100);
    EXPECT_GE(r.frames * 1000 / r.sampleRate, recordedMs - 1000);
    EXPECT_EQ(CounterBreak(r.samples), -1);
    EXPECT_EQ(ReadBack(doc, false).frames, 0);
}

// Without a sound server and without WAVORIN_AUDIO=virtual, play and record fail and say why;
// the virtual card is never chosen silently and no side file is left.
TEST(RecordingSafetyTest, NoSoundCardFailsClearly)
{
    QTemporaryDir dir;
    const QString doc = In(dir, QStringLiteral("take.wav"));
    ASSERT_TRUE(MakeTone(doc, 0.5, 440));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("WAVORIN_AUDIO"));
    env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + In(dir, QStringLiteral("none.sock")));
    child.setProcessEnvironment(env);
    child.start(QStringLiteral(WAVORIN_AUDIO_CHILD), {QStringLiteral("nodevice"), doc});
    ASSERT_TRUE(child.waitForFinished(20000));
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QLatin1String("play failed: No sound card for playback"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QLatin1String("record failed: No sound card for recording"))) << out.toStdString();
    EXPECT_TRUE(HiddenFiles(dir.path()).isEmpty());
}

// A full disk ends the recording with a reason; what fit stays in the device and can be saved.
TEST(RecordingSafetyTest, FullDiskEndsRecordingButKeepsWhatFit)
{
    ScopedEnv card("WAVORIN_AUDIO", "virtual");
    SmallDisk disk(256 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "no permission to mount a small disk here";
    const QString doc = disk.path() + QStringLiteral("take.wav");
    ASSERT_TRUE(MakeSound(doc, 0));
    AudioEngine engine;
    MediaDevice device(engine);
    device.setFileName(doc);
    ASSERT_TRUE(device.open());
    ASSERT_TRUE(device.startRecording());
    ASSERT_TRUE(QTest::qWaitFor([&] { return device.mode() == Mode::Stopped; }, 5000));
    EXPECT_FALSE(device.errorText().isEmpty());
    const qint64 length = device.length();
    EXPECT_GT(length, 500);
    ASSERT_TRUE(device.save()) << device.errorText().toStdString();
    const ReadSound r = ReadBack(doc);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.frames * 1000 / 44100, length);
    EXPECT_EQ(CounterBreak(r.samples), -1);
}

// A recording beyond 4 GB is kept whole: past the limit the file turns RF64, its header stays
// readable while it grows, and libsndfile and the device read every frame. Long runs of zeros
// are written as holes, which is what lets this test make a 4.1 GB file in a second or two.
TEST(RecordingSafetyTest, RecordingBeyondFourGigabytesBecomesRf64)
{
    QTemporaryDir dir;
    const QString side = In(dir, QStringLiteral(".take.wav"));
    QString error;
    std::unique_ptr<RecordingWriter> writer = RecordingWriter::create(
        side, 44100, 2, SF_FORMAT_PCM_16, QAudioFormat::Int16, &error);
    ASSERT_TRUE(writer) << error.toStdString();

    const qint64 block = 1 << 20;
    std::vector<short> zeros(size_t(block * 2), 0);
    const qint64 limitFrames = (qint64(1) << 32) / 4;
    while (writer->frames() < limitFrames + block) {
        ASSERT_TRUE(writer->write(zeros.data(), block, &error)) << error.toStdString();
        if (writer->frames() % (64 * block) == 0)
            writer->updateHeader();
    }
    std::vector<short> tail(2000);
    for (size_t i = 0; i < tail.size(); ++i)
        tail[i] = short(i);
    ASSERT_TRUE(writer->write(tail.data(), 1000, &error));
    const qint64 total = writer->frames();
    writer->updateHeader();
    EXPECT_EQ(Magic(side), "RF64");
    EXPECT_EQ(ReadBack(side, false).frames, total);
    ASSERT_TRUE(writer->finish(&error)) << error.toStdString();

    SF_INFO info{};
    SNDFILE *file = sf_open(QFile::encodeName(side).constData(), SFM_READ, &info);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(info.format, SF_FORMAT_RF64 | SF_FORMAT_PCM_16);
    EXPECT_EQ(info.frames, total);
    std::vector<short> back(2000);
    ASSERT_EQ(sf_seek(file, total - 1000, SEEK_SET), total - 1000);
    ASSERT_EQ(sf_readf_short(file, back.data(), 1000), 1000);
    sf_close(file);
    EXPECT_EQ(back, tail);

    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(side).constData(), &st), 0);
    EXPECT_GT(st.st_size, qint64(1) << 32);

    AudioEngine engine;

    MediaDevice device(engine);
    device.setFileName(side);
    ASSERT_TRUE(device.open());
    EXPECT_EQ(device.length(), total * 1000 / 44100);
}

} // namespace
