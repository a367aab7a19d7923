// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// The media device on the virtual sound card: modes, positions, playback between markers,
// recording into side files, saving, closing, and the hand-over between two recordings.
#include "audio/MediaDevice.h"
#include "audio/AudioEngine.h"

#include "AudioTestTools.h"
#include "TestFolders.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <sndfile.h>

namespace {
using Mode = MediaDevice::Mode;

const QString Template = QStringLiteral(WAVORIN_PROGRAM_DIR "bin/main.wav");

class MediaDeviceTest : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }

    // A document file made from the recording template as Record does it: open the template,
    // save it under the new name, close.
    bool templateStep(MediaDevice &device, const QString &file)
    {
        device.setFileName(Template);
        if (!device.open())
            return false;
        device.setFileName(file);
        const bool saved = device.save();
        device.close();
        return saved;
    }

    // Template step, then open the new file and record into it, taking over from a recording
    // when one is given.
    bool startRecording(MediaDevice &device, const QString &file, const HandOver &from = HandOver())
    {
        if (!templateStep(device, file))
            return false;
        device.setFileName(file);
        return device.open() && device.startRecording(from);
    }

    static bool waitForMode(const MediaDevice &device, Mode mode, int ms = 5000)
    {
        return QTest::qWaitFor([&] { return device.mode() == mode; }, ms);
    }

    ScopedEnv m_card{"WAVORIN_AUDIO", "virtual"};
    QTemporaryDir m_dir;
    AudioEngine m_engine;
};

// An opened file reports its length without playing, and the device is stopped at 0.
TEST_F(MediaDeviceTest, OpenReportsLengthAndStopsAtZero)
{
    ASSERT_TRUE(MakeSound(path("a.wav"), 66150)); // 1.5 s at 44100 Hz
    MediaDevice device(m_engine);
    EXPECT_EQ(device.mode(), Mode::NotReady);
    device.setFileName(path("a.wav"));
    ASSERT_TRUE(device.open()) << device.errorText().toStdString();
    EXPECT_TRUE(device.isOpen());
    EXPECT_EQ(device.length(), 1500);
    EXPECT_EQ(device.position(), 0);
    EXPECT_EQ(device.mode(), Mode::Stopped);
    EXPECT_TRUE(device.close());
    EXPECT_EQ(device.mode(), Mode::NotReady);
    EXPECT_EQ(device.length(), 0);
}

// MP3 files open through libsndfile with their length.
TEST_F(MediaDeviceTest, OpensMp3)
{
    ASSERT_TRUE(MakeTone(path("t.wav"), 2.0, 440));
    QProcess lame;
    lame.start(QStringLiteral("lame"), {QStringLiteral("--quiet"), path("t.wav"), path("t.mp3")});
    ASSERT_TRUE(lame.waitForFinished(30000));
    MediaDevice device(m_engine);
    device.setFileName(path("t.mp3"));
    ASSERT_TRUE(device.open()) << device.errorText().toStdString();
    EXPECT_NEAR(device.length(), 2000, 60);
}

struct OpenFailure
{
    const char *what;
    QString name; // relative to the test folder unless absolute
};

// Files that are no sound, missing files, CD audio and no name at all fail to open, say why,
// and leave the device closed.
TEST_F(MediaDeviceTest, OpenFailuresLeaveDeviceClosed)
{
    ASSERT_TRUE(WriteAll(path("text.wav"), "this is not a sound"));
    ASSERT_TRUE(MakeSound(path("track01.cda"), 100));
    QDir(m_dir.path()).mkdir(QStringLiteral("folder.wav"));
    const OpenFailure cases[] = {
        {"missing file", path("missing.wav")},
        {"text", path("text.wav")},
        {"folder", path("folder.wav")},
        {"cd track", path("track01.cda")},
        {"drive", QStringLiteral("D:")},
        {"no name", QString()},
    };
    for (const OpenFailure &c : cases) {
        MediaDevice device(m_engine);
        device.setFileName(c.name);
        EXPECT_FALSE(device.open()) << c.what;
        EXPECT_FALSE(device.errorText().isEmpty()) << c.what;
        EXPECT_FALSE(device.isOpen()) << c.what;
        EXPECT_EQ(device.mode(), Mode::NotReady) << c.what;
    }
}

// Commands other than close on a device that is not open fail; close succeeds.
TEST_F(MediaDeviceTest, CommandsOnClosedDeviceFail)
{
    MediaDevice device(m_engine);
    EXPECT_FALSE(device.play());
    EXPECT_FALSE(device.pause());
    EXPECT_FALSE(device.stop());
    EXPECT_FALSE(device.startRecording());
    EXPECT_FALSE(device.save());
    EXPECT_FALSE(device.setPosition(10));
    EXPECT_FALSE(device.errorText().isEmpty());
    EXPECT_TRUE(device.close());
}

struct PlayedFile
{
    const char *name;
    int format; // libsndfile's; 0 for 16-bit WAV
};

// Playback runs at the clock's pace and ends by itself: Stopped, position exactly the length;
// 16-bit WAV goes to the card as it is, other types as floats.
TEST_F(MediaDeviceTest, PlaybackRunsInRealTimeToTheEnd)
{
    const PlayedFile files[] = {{"a.wav", 0},
                                {"b.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24},
                                {"c.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16}};
    for (const PlayedFile &f : files) {
        ASSERT_TRUE(MakeSound(path(f.name), 26460, 44100, 2, f.format)); // 600 ms
        MediaDevice device(m_engine);
        device.setFileName(path(f.name));
        ASSERT_TRUE(device.open()) << f.name;
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(device.play()) << device.errorText().toStdString();
        EXPECT_EQ(device.mode(), Mode::Playing);
        QTest::qWait(300);
        const qint64 middle = device.position();
        EXPECT_GT(middle, 150) << f.name;
        EXPECT_LT(middle, 450) << f.name;
        ASSERT_TRUE(waitForMode(device, Mode::Stopped)) << f.name;
        EXPECT_GE(clock.elapsed(), 590) << f.name;
        EXPECT_EQ(device.position(), 600) << f.name;
    }
}

struct Stretch
{
    qint64 start;
    qint64 end;
    qint64 expectEnd;
};

// Play between a start and an end position ends exactly at the end position; -1 means the
// current position and the end of the sound. Until the last sample is heard the position never
// reads as the end.
TEST_F(MediaDeviceTest, PlaybackBetweenStartAndEnd)
{
    ASSERT_TRUE(MakeSound(path("a.wav"), 44100 + 17)); // 1000 ms and a bit
    const Stretch cases[] = {{200, 500, 500}, {701, 1001, 1000}, {-1, 333, 333}, {900, -1, 1000}};
    for (const Stretch &c : cases) {
        MediaDevice device(m_engine);
        device.setFileName(path("a.wav"));
        ASSERT_TRUE(device.open());
        device.setStartPos(c.start);
        device.setEndPos(c.end);
        ASSERT_TRUE(device.play());
        EXPECT_GE(device.position(), std::max<qint64>(c.start, 0));
        bool earlyEnd = false;
        while (device.mode() == Mode::Playing) {
            earlyEnd = earlyEnd || device.position() >= c.expectEnd;
            QTest::qWait(2);
        }
        EXPECT_FALSE(earlyEnd) << c.start << "-" << c.end;
        EXPECT_EQ(device.position(), c.expectEnd) << c.start << "-" << c.end;
    }
}

// Pause holds the position; a second pause (or resume) plays on from there.
TEST_F(MediaDeviceTest, PauseHoldsAndResumes)
{
    ASSERT_TRUE(MakeSound(path("a.wav"), 44100));
    MediaDevice device(m_engine);
    device.setFileName(path("a.wav"));
    ASSERT_TRUE(device.open());
    ASSERT_TRUE(device.play());
    QTest::qWait(200);
    ASSERT_TRUE(device.pause());
    EXPECT_EQ(device.mode(), Mode::Paused);
    const qint64 held = device.position();
    QTest::qWait(300);
    EXPECT_EQ(device.position(), held);
    ASSERT_TRUE(device.pause());
    EXPECT_EQ(device.mode(), Mode::Playing);
    QTest::qWait(150);
    EXPECT_GT(device.position(), held);
    ASSERT_TRUE(device.pause());
    ASSERT_TRUE(device.resume());
    EXPECT_EQ(device.mode(), Mode::Playing);
    ASSERT_TRUE(waitForMode(device, Mode::Stopped));
    EXPECT_EQ(device.position(), 1000);
}

// Stop keeps the position, and a play without a start position goes on from it; a seek while
// paused keeps the device paused and resuming plays from the new place.
TEST_F(MediaDeviceTest, StopAndSeekKeepThePlace)
{
    ASSERT_TRUE(MakeSound(path("a.wav"), 88200));
    MediaDevice device(m_engine);
    device.setFileName(path("a.wav"));
    ASSERT_TRUE(device.open());
    ASSERT_TRUE(device.play());
    QTest::qWait(200);
    ASSERT_TRUE(device.stop());
    EXPECT_EQ(device.mode(), Mode::Stopped);
    const qint64 stoppedAt = device.position();
    EXPECT_GT(stoppedAt, 100);
    QTest::qWait(100);
    EXPECT_EQ(device.position(), stoppedAt);
    ASSERT_TRUE(device.play());
    EXPECT_GE(device.position(), stoppedAt);
    ASSERT_TRUE(device.pause());
    ASSERT_TRUE(device.setPosition(1800));
    EXPECT_EQ(device.mode(), Mode::Paused);
    EXPECT_EQ(device.position(), 1800);
    ASSERT_TRUE(device.resume());
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(waitForMode(device, Mode::Stopped));
    EXPECT_LT(clock.elapsed(), 600);
    EXPECT_EQ(device.position(), 2000);
    ASSERT_TRUE(device.setPosition(99999));
    EXPECT_EQ(device.position(), 2000);
}

// A notify asked for comes once, through the event loop and never inside the command; a
// command without it sends none.
TEST_F(MediaDeviceTest, NotifyComesOnceThroughTheEventLoop)
{
    ASSERT_TRUE(MakeSound(path("a.wav"), 4410)); // 100 ms
    MediaDevice device(m_engine);
    QSignalSpy spy(&device, &MediaDevice::notify);
    device.setFileName(path("a.wav"));
    device.setNotify(true);
    ASSERT_TRUE(device.open());
    EXPECT_EQ(spy.count(), 0);
    QTest::qWaitFor([&] { return spy.count() > 0; }, 1000);
    EXPECT_EQ(spy.count(), 1);

    ASSERT_TRUE(device.play()); // no notify asked
    ASSERT_TRUE(waitForMode(device, Mode::Stopped));
    QTest::qWaitFor([&] { return spy.count() > 1; }, 50);
    EXPECT_EQ(spy.count(), 1);

    device.setNotify(true);
    ASSERT_TRUE(device.play());
    ASSERT_TRUE(QTest::qWaitFor([&] { return spy.count() == 2; }, 3000));
    EXPECT_EQ(device.mode(), Mode::Stopped);
    QTest::qWaitFor([&] { return spy.count() > 2; }, 50);
    EXPECT_EQ(spy.count(), 2);
}

// Getters only read: while the event loop does not run, a playback that has ended on the audio
// thread still reads as playing, short of its end, and nothing is sent; the news comes with
// the event loop, once.
TEST_F(MediaDeviceTest, GettersOnlyRead)
{
    ASSERT_TRUE(MakeSound(path("a.wav"), 4410)); // 100 ms
    MediaDevice device(m_engine);
    QSignalSpy spy(&device, &MediaDevice::notify);
    device.setFileName(path("a.wav"));
    ASSERT_TRUE(device.open());
    device.setNotify(true);
    ASSERT_TRUE(device.play());
    QThread::msleep(800);
    for (int look = 0; look < 3; ++look) {
        EXPECT_EQ(device.mode(), Mode::Playing);
        EXPECT_LT(device.position(), 100);
        EXPECT_TRUE(device.failure().isEmpty());
    }
    EXPECT_EQ(spy.count(), 0);
    ASSERT_TRUE(waitForMode(device, Mode::Stopped));
    EXPECT_EQ(device.position(), 100);
    QTest::qWaitFor([&] { return spy.count() > 0; }, 1000);
    EXPECT_EQ(spy.count(), 1);
}

// A command does not wait for a held-up audio thread without a bound: it gives up, says why,
// and leaves the device stopped; once the thread is free again, the recording it asked for
// never runs and its side file is gone.
TEST_F(MediaDeviceTest, HeldUpAudioThreadFailsTheCommand)
{
    ASSERT_TRUE(templateStep(*std::make_unique<MediaDevice>(m_engine), path("rec.wav")));
    MediaDevice device(m_engine);
    device.setFileName(path("rec.wav"));
    ASSERT_TRUE(device.open());
    auto release = std::make_shared<Completion>();
    m_engine.post(AudioLane::Capture, [release] { release->wait(20000); });
    EXPECT_FALSE(device.startRecording());
    release->finish(true);
    EXPECT_TRUE(device.errorText().contains(QLatin1String("does not answer"))) << device.errorText().toStdString();
    EXPECT_EQ(device.mode(), Mode::Stopped);
    ASSERT_TRUE(QTest::qWaitFor([&] { return HiddenFiles(m_dir.path()).isEmpty(); }, 3000));
    QTest::qWaitFor([&] { return device.mode() != Mode::Stopped; }, 200);
    EXPECT_EQ(device.mode(), Mode::Stopped);
    EXPECT_EQ(device.length(), 0);
}

// The template step writes the template's empty WAV under the new name; recording into it
// records in its format, and the saved file holds the captured signal.
TEST_F(MediaDeviceTest, RecordsIntoTheTemplatesFormat)
{
    const ReadSound tmpl = ReadBack(Template, false);
    ASSERT_TRUE(tmpl.ok);
    MediaDevice device(m_engine);
    ASSERT_TRUE(templateStep(device, path("rec.wav")));
    const ReadSound empty = ReadBack(path("rec.wav"));
    ASSERT_TRUE(empty.ok);
    EXPECT_EQ(empty.frames, 0);
    EXPECT_EQ(empty.format, tmpl.format);

    device.setFileName(path("rec.wav"));
    ASSERT_TRUE(device.open());
    ASSERT_TRUE(device.startRecording()) << device.errorText().toStdString();
    EXPECT_EQ(device.mode(), Mode::Recording);
    QTest::qWait(500);
    EXPECT_GT(device.length(), 300);
    ASSERT_TRUE(device.stop());
    EXPECT_EQ(device.mode(), Mode::Stopped);
    const qint64 length = device.length();
    EXPECT_NEAR(length, 500, 150);
    EXPECT_EQ(device.position(), length);
    ASSERT_TRUE(device.save()) << device.errorText().toStdString();

    const ReadSound rec = ReadBack(path("rec.wav"));
    ASSERT_TRUE(rec.ok);
    EXPECT_TRUE(ReadAll(path("rec.wav")).startsWith("RIFF")); // a plain WAV under 4 GB
    EXPECT_EQ(rec.sampleRate, tmpl.sampleRate);
    EXPECT_EQ(rec.channels, tmpl.channels);
    EXPECT_EQ(rec.format & SF_FORMAT_SUBMASK, tmpl.format & SF_FORMAT_SUBMASK);
    EXPECT_EQ(rec.frames * 1000 / rec.sampleRate, length);
    EXPECT_EQ(CounterBreak(rec.samples), -1);
    EXPECT_TRUE(HiddenFiles(m_dir.path()).isEmpty());
}

struct RecordedFormat
{
    int rate;
    int channels;
    int subtype;
};

// A file of another wave format is recorded in that format, its sound captured unchanged.
TEST_F(MediaDeviceTest, RecordsInTheOpenFilesFormat)
{
    const RecordedFormat formats[] = {{22050, 1, SF_FORMAT_PCM_16},
                                      {48000, 2, SF_FORMAT_PCM_24},
                                      {44100, 2, SF_FORMAT_FLOAT},
                                      {8000, 1, SF_FORMAT_PCM_U8}};
    for (const RecordedFormat &f : formats) {
        const QString file = path(QStringLiteral("f%1.wav").arg(f.subtype));
        ASSERT_TRUE(MakeSound(file, 0, f.rate, f.channels, SF_FORMAT_WAV | f.subtype));
        MediaDevice device(m_engine);
        device.setFileName(file);
        ASSERT_TRUE(device.open());
        ASSERT_TRUE(device.startRecording()) << device.errorText().toStdString();
        QTest::qWait(250);
        ASSERT_TRUE(device.save()) << device.errorText().toStdString();
        const ReadSound r = ReadBack(file);
        ASSERT_TRUE(r.ok) << f.subtype;
        EXPECT_EQ(r.sampleRate, f.rate);
        EXPECT_EQ(r.channels, f.channels);
        EXPECT_EQ(r.format & SF_FORMAT_SUBMASK, f.subtype);
        EXPECT_EQ(r.frames * 1000 / f.rate, device.length());
        EXPECT_GT(device.length(), 150);
        if (f.subtype == SF_FORMAT_PCM_16)
            EXPECT_EQ(CounterBreak(r.samples), -1);
    }
}

// While recording, the sound goes to a hidden file beside the document, not to the document;
// after stop the recording plays back from the device.
TEST_F(MediaDeviceTest, RecordingGoesToSideFileAndPlaysBack)
{
    MediaDevice device(m_engine);
    ASSERT_TRUE(startRecording(device, path("rec.wav")));
    QTest::qWait(700);
    const QStringList side = HiddenFiles(m_dir.path());
    ASSERT_EQ(side.size(), 1);
    EXPECT_GT(QFileInfo(path(side.first())).size(), 44100);
    EXPECT_EQ(ReadBack(path("rec.wav"), false).frames, 0);
    ASSERT_TRUE(device.stop());
    const qint64 length = device.length();
    ASSERT_TRUE(device.play());
    ASSERT_TRUE(waitForMode(device, Mode::Stopped));
    EXPECT_EQ(device.position(), length);
    EXPECT_EQ(ReadBack(path("rec.wav"), false).frames, 0);
}

// Closing without saving leaves the document's file as it was and removes the side file.
TEST_F(MediaDeviceTest, CloseWithoutSaveKeepsTheFile)
{
    ASSERT_TRUE(MakeTone(path("old.wav"), 0.5, 440));
    const QByteArray before = ReadAll(path("old.wav"));
    {
        MediaDevice device(m_engine);
        device.setFileName(path("old.wav"));
        ASSERT_TRUE(device.open());
        ASSERT_TRUE(device.startRecording());
        QTest::qWait(200);
        ASSERT_TRUE(device.stop());
        EXPECT_NE(device.length(), 500);
        ASSERT_TRUE(device.close());
        EXPECT_EQ(ReadAll(path("old.wav")), before);
        EXPECT_TRUE(HiddenFiles(m_dir.path()).isEmpty());
    }
    {
        // The same when the device goes away while still recording.
        MediaDevice device(m_engine);
        device.setFileName(path("old.wav"));
        ASSERT_TRUE(device.open());
        ASSERT_TRUE(device.startRecording());
        QTest::qWait(100);
    }
    EXPECT_EQ(ReadAll(path("old.wav")), before);
    EXPECT_TRUE(HiddenFiles(m_dir.path()).isEmpty());
}

// Recording into a file that had sound replaces that sound once saved; saving while still
// recording ends the recording first.
TEST_F(MediaDeviceTest, SaveWhileRecordingReplacesTheSound)
{
    ASSERT_TRUE(MakeTone(path("old.wav"), 3.0, 440));
    MediaDevice device(m_engine);
    device.setFileName(path("old.wav"));
    ASSERT_TRUE(device.open());
    ASSERT_TRUE(device.startRecording());
    QTest::qWait(300);
    ASSERT_TRUE(device.save());
    EXPECT_EQ(device.mode(), Mode::Stopped);
    const ReadSound rec = ReadBack(path("old.wav"));
    ASSERT_TRUE(rec.ok);
    EXPECT_LT(rec.frames, 44100);
    EXPECT_EQ(rec.frames * 1000 / 44100, device.length());
    EXPECT_EQ(CounterBreak(rec.samples), -1);
    EXPECT_TRUE(HiddenFiles(m_dir.path()).isEmpty());
}

// Save of an opened file under another name copies a WAV exactly and writes other types as WAV;
// saving onto itself changes nothing.
TEST_F(MediaDeviceTest, SaveWritesTheSoundAsWav)
{
    ASSERT_TRUE(MakeTone(path("t.wav"), 1.0, 440));
    ASSERT_TRUE(MakeSound(path("t.flac"), 22050, 44100, 1, SF_FORMAT_FLAC | SF_FORMAT_PCM_16,
                          [](qint64 i) { return double(i % 100) / 200.0; }));
    MediaDevice device(m_engine);
    device.setFileName(path("t.wav"));
    ASSERT_TRUE(device.open());
    device.setFileName(path("copy.wav"));
    ASSERT_TRUE(device.save());
    EXPECT_EQ(ReadAll(path("copy.wav")), ReadAll(path("t.wav")));
    device.setFileName(path("copy.wav"));
    ASSERT_TRUE(device.save());
    EXPECT_EQ(ReadAll(path("copy.wav")), ReadAll(path("t.wav")));

    device.setFileName(path("t.flac"));
    ASSERT_TRUE(device.open());
    device.setFileName(path("decoded.wav"));
    ASSERT_TRUE(device.save());
    const ReadSound flac = ReadBack(path("t.flac"));
    const ReadSound wav = ReadBack(path("decoded.wav"));
    EXPECT_EQ(wav.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    EXPECT_EQ(wav.samples, flac.samples);
}

// A save into a folder that does not exist fails and says so; the recording stays in the
// device and a later save to a good name still has it.
TEST_F(MediaDeviceTest, FailedSaveKeepsTheRecording)
{
    MediaDevice device(m_engine);
    ASSERT_TRUE(startRecording(device, path("rec.wav")));
    QTest::qWait(300);
    ASSERT_TRUE(device.stop());
    const qint64 length = device.length();
    device.setFileName(path("no/such/folder/rec.wav"));
    EXPECT_FALSE(device.save());
    EXPECT_FALSE(device.errorText().isEmpty());
    EXPECT_EQ(device.length(), length);
    device.setFileName(path("rec.wav"));
    ASSERT_TRUE(device.save());
    EXPECT_EQ(ReadBack(path("rec.wav"), false).frames * 1000 / 44100, length);
}

// Record next: the first recording is stopped and saved without waiting while the second
// starts, handed over from it. Joined, the files are exactly the captured signal.
TEST_F(MediaDeviceTest, HandOverJoinsRecordingsExactly)
{
    std::vector<std::unique_ptr<MediaDevice>> devices;
    devices.push_back(std::make_unique<MediaDevice>(m_engine));
    ASSERT_TRUE(startRecording(*devices.back(), path("take1.wav")));
    for (int take = 2; take <= 4; ++take) {
        QTest::qWait(300 + 70 * take);
        MediaDevice &previous = *devices.back();
        QSignalSpy saved(&previous, &MediaDevice::notify);
        previous.setWait(false);
        ASSERT_TRUE(previous.stop());
        previous.setNotify(true);
        // The new document takes its time (a slow disk): the card captures on meanwhile.
        QThread::msleep(60);
        devices.push_back(std::make_unique<MediaDevice>(m_engine));
        ASSERT_TRUE(startRecording(*devices.back(), path(QStringLiteral("take%1.wav").arg(take)),
                                   previous.handOver()));
        previous.setWait(false);
        ASSERT_TRUE(previous.save());
        ASSERT_TRUE(QTest::qWaitFor([&] { return saved.count() == 1; }, 5000));
    }
    QTest::qWait(250);
    ASSERT_TRUE(devices.back()->save());

    std::vector<short> joined;
    for (int take = 1; take <= 4; ++take) {
        const ReadSound r = ReadBack(path(QStringLiteral("take%1.wav").arg(take)));
        ASSERT_TRUE(r.ok) << take;
        EXPECT_GT(r.frames, 4410) << take;
        EXPECT_EQ(CounterBreak(r.samples), -1) << take;
        joined.insert(joined.end(), r.samples.begin(), r.samples.end());
    }
    EXPECT_EQ(CounterBreak(joined), -1);
}

// A command that waits in between (its wait keeps the window alive through the event loop)
// does not spoil the hand-over: the next recording still starts where the first one ended.
TEST_F(MediaDeviceTest, HandOverSurvivesAWaitInBetween)
{
    ASSERT_TRUE(MakeSound(path("short.wav"), 8820)); // 200 ms
    MediaDevice first(m_engine), waiting(m_engine), second(m_engine);
    ASSERT_TRUE(startRecording(first, path("take1.wav")));
    QTest::qWait(300);
    first.setWait(false);
    ASSERT_TRUE(first.stop());
    waiting.setFileName(path("short.wav"));
    ASSERT_TRUE(waiting.open());
    waiting.setWait(true);
    ASSERT_TRUE(waiting.play());
    EXPECT_EQ(waiting.mode(), Mode::Stopped);
    ASSERT_TRUE(startRecording(second, path("take2.wav"), first.handOver()));
    QTest::qWait(300);
    ASSERT_TRUE(first.save());
    ASSERT_TRUE(second.save());

    std::vector<short> joined = ReadBack(path("take1.wav")).samples;
    const std::vector<short> next = ReadBack(path("take2.wav")).samples;
    ASSERT_FALSE(joined.empty());
    ASSERT_FALSE(next.empty());
    joined.insert(joined.end(), next.begin(), next.end());
    EXPECT_EQ(CounterBreak(joined), -1);
}

struct LateStart
{
    const char *name;
    bool handedOver;
    bool joinedExactly;
};

// The hand-over is an explicit call, not a matter of timing: with 300 ms of events (a
// playback's timer ticking) between the stop and the next start, a recording handed over
// still begins at the sample where the first one ended, the capture stream having kept it;
// one that is not handed over begins at the current sample, after a gap.
TEST_F(MediaDeviceTest, HandOverAfterAWaitWithEvents)
{
    ASSERT_TRUE(MakeSound(path("short.wav"), 44100));
    const LateStart cases[] = {{"handed over", true, true}, {"not handed over", false, false}};
    for (const LateStart &c : cases) {
        SCOPED_TRACE(c.name);
        const QString take1 = path(QStringLiteral("%1-1.wav").arg(c.handedOver));
        const QString take2 = path(QStringLiteral("%1-2.wav").arg(c.handedOver));
        MediaDevice first(m_engine), second(m_engine), player(m_engine);
        ASSERT_TRUE(startRecording(first, take1));
        QTest::qWait(300);
        first.setWait(false);
        ASSERT_TRUE(first.stop());
        player.setFileName(path("short.wav"));
        ASSERT_TRUE(player.open());
        ASSERT_TRUE(player.play());
        QElapsedTimer clock;
        clock.start();
        QTest::qWait(300);
        EXPECT_GE(clock.elapsed(), 300);
        ASSERT_TRUE(startRecording(second, take2, c.handedOver ? first.handOver() : HandOver()));
        QTest::qWait(300);
        ASSERT_TRUE(first.save());
        ASSERT_TRUE(second.save());

        std::vector<short> joined = ReadBack(take1).samples;
        const std::vector<short> next = ReadBack(take2).samples;
        ASSERT_FALSE(joined.empty());
        ASSERT_FALSE(next.empty());
        EXPECT_EQ(CounterBreak(next), -1);
        joined.insert(joined.end(), next.begin(), next.end());
        EXPECT_EQ(CounterBreak(joined) == -1, c.joinedExactly);
    }
}

// Two devices recording at once on one input each get the whole signal from their start.
TEST_F(MediaDeviceTest, TwoRecordingsShareTheInput)
{
    MediaDevice a(m_engine), b(m_engine);
    ASSERT_TRUE(startRecording(a, path("a.wav")));
    QTest::qWait(200);
    ASSERT_TRUE(startRecording(b, path("b.wav")));
    QTest::qWait(200);
    ASSERT_TRUE(a.save());
    QTest::qWait(100);
    ASSERT_TRUE(b.save());
    const ReadSound ra = ReadBack(path("a.wav"));
    const ReadSound rb = ReadBack(path("b.wav"));
    EXPECT_EQ(CounterBreak(ra.samples), -1);
    EXPECT_EQ(CounterBreak(rb.samples), -1);
    EXPECT_GT(ra.frames, rb.frames / 2);
}

// After a pause long enough for the idle capture stream to close, the next recording opens a
// new one and records as well.
TEST_F(MediaDeviceTest, RecordsAgainAfterTheInputClosed)
{
    MediaDevice device(m_engine);
    for (const char *name : {"a.wav", "b.wav"}) {
        if (QFileInfo::exists(path("a.wav")))
            QTest::qWait(2500);
        ASSERT_TRUE(startRecording(device, path(name)));
        QTest::qWait(200);
        ASSERT_TRUE(device.save());
        ASSERT_TRUE(device.close());
        const ReadSound r = ReadBack(path(name));
        EXPECT_GT(r.frames, 4410) << name;
        EXPECT_EQ(CounterBreak(r.samples), -1) << name;
    }
}

} // namespace
