// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// The sound server going away under a recording or a playback. Every test process starts a
// PulseAudio server of its own (scripts/pulse.sh) and kills it with SIGKILL, so the shared
// server of ./test.sh and the tests running on it in parallel are never touched. Qt's
// PulseAudio engine connects once per process, when first used: the server is started in
// main(), before the application object, and each test needs a process of its own, which is
// how ctest runs them.
#include "WindowTestSupport.h"

#include "audio/AudioEngine.h"
#include "audio/MediaDevice.h"
#include "dialogs/ui/TFrmOptions.h"
#include "files/TypeLists.h"

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <sys/types.h>

namespace {
using Mode = MediaDevice::Mode;

const QString Template = QStringLiteral(WAVORIN_PROGRAM_DIR "bin/main.wav");

/// The private sound server of this process.
class SoundServer
{
public:
    bool start()
    {
        if (!m_dir.isValid())
            return false;
        QProcess script;
        script.start(QStringLiteral(WAVORIN_PULSE_SCRIPT), {m_dir.path()});
        if (!script.waitForFinished(20000) || script.exitCode() != 0)
            return false;
        m_address = QString::fromLocal8Bit(script.readAllStandardOutput()).trimmed();
        m_serverPid = pidIn(QStringLiteral("runtime/pulse/pid"));
        m_keeperPid = pidIn(QStringLiteral("keeper.pid"));
        return !m_address.isEmpty() && m_serverPid > 0;
    }

    QString address() const { return m_address; }
    bool killed() const { return m_killed; }

    /// Kills the server at once, as a crash would, and the keeper stream with it; returns
    /// when the server process is gone.
    void kill()
    {
        m_killed = true;
        ::kill(m_serverPid, SIGKILL);
        if (m_keeperPid > 0)
            ::kill(m_keeperPid, SIGTERM);
        QDeadlineTimer deadline(3000);
        while (!deadline.hasExpired() && isRunning())
            QThread::msleep(10);
    }

    /// Starts the server again after kill(), at the same address.
    bool restart()
    {
        QFile::remove(m_dir.filePath(QStringLiteral("runtime/pulse/pid")));
        if (!start())
            return false;
        m_killed = false;
        return true;
    }

    /// Freezes the server: it keeps its connections but sends no more sound.
    void freeze() { ::kill(m_serverPid, SIGSTOP); }

    void stop()
    {
        if (m_serverPid <= 0)
            return;
        ::kill(m_serverPid, SIGCONT);
        QProcess script;
        script.start(QStringLiteral(WAVORIN_PULSE_SCRIPT), {QStringLiteral("stop"), m_dir.path()});
        script.waitForFinished(20000);
        m_serverPid = 0;
    }

private:
    pid_t pidIn(const QString &name) const
    {
        QFile file(m_dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? pid_t(file.readAll().trimmed().toInt()) : 0;
    }

    // Running, not a zombie waiting for its parent.
    bool isRunning() const
    {
        QFile status(QStringLiteral("/proc/%1/stat").arg(m_serverPid));
        if (!status.open(QIODevice::ReadOnly))
            return false;
        const QByteArray line = status.readAll();
        const qsizetype close = line.lastIndexOf(')');
        return close >= 0 && line.size() > close + 2 && line.at(close + 2) != 'Z';
    }

    QTemporaryDir m_dir;
    QString m_address;
    pid_t m_serverPid = 0;
    pid_t m_keeperPid = 0;
    bool m_killed = false;
};

SoundServer &Server()
{
    static SoundServer server;
    return server;
}

// Lets the event loop run for ms milliseconds, so that whatever Qt does after losing the server
// (closing streams, deleting their devices, trying to connect again every 3 s) happens here.
void RunEvents(int ms)
{
    WaitFor([] { return false; }, ms);
}

constexpr const char *ServerGone = "this process's sound server was killed by an earlier test: run one "
                                   "test per process (as ctest does, or with --gtest_filter)";

class ServerLoss : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (Server().killed())
            GTEST_SKIP() << ServerGone;
    }

    QString path(const char *name) const { return m_dir.path() + QLatin1Char('/') + QLatin1String(name); }

    // A new document file from the template, open in device.
    bool openNewRecording(MediaDevice &device, const QString &file)
    {
        device.setFileName(Template);
        if (!device.open())
            return false;
        device.setFileName(file);
        if (!device.save())
            return false;
        return device.open();
    }

    ScopedEnv m_noVirtualCard{"WAVORIN_AUDIO", QByteArray()};
    QTemporaryDir m_dir;
    AudioEngine m_engine;
};

// A recording whose sound server goes away stops by itself and says why; everything captured
// until then is in its complete side file, and saving it writes exactly that.
TEST_F(ServerLoss, RecordingStopsAndKeepsWhatWasCaptured)
{
    MediaDevice device(m_engine);
    ASSERT_TRUE(openNewRecording(device, path("take.wav"))) << device.errorText().toStdString();
    ASSERT_TRUE(device.startRecording()) << device.errorText().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return device.length() >= 1000; }, 5000));
    const qint64 before = device.length();

    Server().kill();
    ASSERT_TRUE(QTest::qWaitFor([&] { return device.mode() != Mode::Recording; }, 8000));
    EXPECT_EQ(device.mode(), Mode::Stopped);
    EXPECT_FALSE(device.failure().isEmpty());
    const qint64 kept = device.length();
    EXPECT_GE(kept, before);
    RunEvents(1000);

    ASSERT_TRUE(device.save()) << device.errorText().toStdString();
    const ReadSound saved = ReadBack(path("take.wav"), false);
    ASSERT_TRUE(saved.ok);
    EXPECT_EQ(saved.frames * 1000 / saved.sampleRate, kept);
    EXPECT_TRUE(HiddenFiles(m_dir.path()).isEmpty());
}

// After the sound server has gone and come back (a while later, as a restart by the user or
// the desktop takes), the next recording and the next playback work, on the same device.
TEST_F(ServerLoss, RecordAndPlayAgainOnceTheServerIsBack)
{
    MediaDevice device(m_engine);
    ASSERT_TRUE(openNewRecording(device, path("take.wav"))) << device.errorText().toStdString();
    ASSERT_TRUE(device.startRecording()) << device.errorText().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return device.length() >= 500; }, 5000));
    Server().kill();
    ASSERT_TRUE(QTest::qWaitFor([&] { return device.mode() != Mode::Recording; }, 8000));
    // Longer than any retry of the toolkit's own.
    RunEvents(4000);
    EXPECT_FALSE(device.play());

    ASSERT_TRUE(Server().restart());
    ASSERT_TRUE(device.startRecording()) << device.errorText().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return device.length() >= 1000; }, 5000));
    ASSERT_TRUE(device.stop());
    ASSERT_TRUE(device.save()) << device.errorText().toStdString();
    EXPECT_GE(SoundMs(path("take.wav")), 1000);

    ASSERT_TRUE(device.open());
    ASSERT_TRUE(device.play()) << device.errorText().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return device.position() >= 500; }, 5000));
    EXPECT_EQ(device.mode(), Mode::Playing);
    EXPECT_TRUE(device.failure().isEmpty());
    ASSERT_TRUE(device.stop());
}

// The capture stream stays open for a while after Stop; the server going away then harms
// nothing: the saved recording stays, and a new recording fails with a reason.
TEST_F(ServerLoss, ServerGoneJustAfterStop)
{
    MediaDevice device(m_engine);
    ASSERT_TRUE(openNewRecording(device, path("take.wav")));
    ASSERT_TRUE(device.startRecording()) << device.errorText().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return device.length() >= 500; }, 5000));
    ASSERT_TRUE(device.stop());
    ASSERT_TRUE(device.save()) << device.errorText().toStdString();
    const qint64 saved = device.length();

    Server().kill();
    RunEvents(3500);
    EXPECT_EQ(device.mode(), Mode::Stopped);
    EXPECT_EQ(device.length(), saved);
    EXPECT_EQ(SoundMs(path("take.wav")), saved);

    EXPECT_FALSE(device.startRecording());
    EXPECT_FALSE(device.errorText().isEmpty());
    EXPECT_TRUE(HiddenFiles(m_dir.path()).isEmpty());
    EXPECT_EQ(SoundMs(path("take.wav")), saved);
}

// Playback whose sound server goes away ends before the end of the sound and says why.
TEST_F(ServerLoss, PlaybackEndsWithAReason)
{
    ASSERT_TRUE(MakeTone(path("tone.wav"), 10.0, 440));
    MediaDevice device(m_engine);
    device.setFileName(path("tone.wav"));
    ASSERT_TRUE(device.open());
    ASSERT_TRUE(device.play()) << device.errorText().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return device.position() >= 500; }, 5000));

    Server().kill();
    ASSERT_TRUE(QTest::qWaitFor([&] { return device.mode() != Mode::Playing; }, 8000));
    EXPECT_EQ(device.mode(), Mode::Stopped);
    EXPECT_FALSE(device.failure().isEmpty());
    EXPECT_LT(device.position(), 9000);
    RunEvents(1000);
    EXPECT_FALSE(device.play());
}

// A recording that captured nothing, because the server stopped sending sound, never replaces
// a file that holds sound: the save fails with a reason and the earlier take stays.
TEST_F(ServerLoss, EmptyRecordingNeverReplacesTheFile)
{
    MediaDevice device(m_engine);
    ASSERT_TRUE(openNewRecording(device, path("take.wav")));
    ASSERT_TRUE(device.startRecording()) << device.errorText().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return device.length() >= 500; }, 5000));
    ASSERT_TRUE(device.save()) << device.errorText().toStdString();
    const QByteArray firstTake = ReadAll(path("take.wav"));
    ASSERT_GT(SoundMs(path("take.wav")), 400);

    // The capture stream is still open from the first take; once the sound on its way has
    // arrived, the second take gets nothing.
    Server().freeze();
    QTest::qWait(300);
    ASSERT_TRUE(device.open());
    ASSERT_TRUE(device.startRecording()) << device.errorText().toStdString();
    QTest::qWait(200);
    ASSERT_TRUE(device.stop());
    ASSERT_EQ(device.length(), 0);
    EXPECT_FALSE(device.save());
    EXPECT_TRUE(device.errorText().contains(QLatin1String("no sound"))) << device.errorText().toStdString();
    EXPECT_EQ(ReadAll(path("take.wav")), firstTake);
    ASSERT_TRUE(device.close());
    EXPECT_TRUE(HiddenFiles(m_dir.path()).isEmpty());
    Server().kill();
    RunEvents(500);
}

// The program with the real sound server and no virtual card.
class ServerLossWindow : public ProgramFixture
{
protected:
    void SetUp() override
    {
        if (Server().killed())
            GTEST_SKIP() << ServerGone;
        qunsetenv("WAVORIN_AUDIO");
        startProgram();
    }
};

// The document whose recording loses its sound server says "Recording failed." with the reason
// and stops; what it captured can be saved. Another document, stopped with an unsaved take of
// its own, is untouched.
TEST_F(ServerLossWindow, RecordingFailedIsReportedAndKept)
{
    TFrmAudio *other = main->activeDocument();
    main->MenRecordClick();
    ASSERT_EQ(other->document().PlayMode, DocumentState::Recording);
    ASSERT_TRUE(WaitFor([&] { return other->MdpMedia->length() >= 500; }));
    main->MenStopClick();
    const qint64 otherTake = other->MdpMedia->length();

    main->MenNewClick();
    TFrmAudio *d = main->activeDocument();
    ASSERT_NE(d, other);
    main->MenRecordClick();
    ASSERT_EQ(d->document().PlayMode, DocumentState::Recording);
    ASSERT_TRUE(WaitFor([&] { return d->MdpMedia->length() >= 1000; }));

    ModalAnswer ok({"OK"});
    Server().kill();
    ASSERT_TRUE(WaitFor([&] { return ok.seen().size() == 1 && d->document().PlayMode == DocumentState::Stopped; }, 8000));
    EXPECT_EQ(ok.seen()[0].text, QString("Recording failed."));
    EXPECT_EQ(ok.seen()[0].title, QString("Error"));
    EXPECT_FALSE(ok.seen()[0].reason.isEmpty());
    EXPECT_FALSE(d->TimRecord->isActive());
    EXPECT_TRUE(d->document().Modified);
    const qint64 kept = d->MdpMedia->length();
    EXPECT_GE(kept, 1000);
    RunEvents(1000);
    EXPECT_EQ(ok.seen().size(), 1);

    EXPECT_EQ(other->document().PlayMode, DocumentState::Stopped);
    EXPECT_TRUE(other->document().Modified);
    EXPECT_EQ(other->MdpMedia->length(), otherTake);

    ASSERT_TRUE(main->SaveDocument(d));
    EXPECT_EQ(SoundMs(d->document().DocumentFile), kept);
    ASSERT_TRUE(main->SaveDocument(other));
    EXPECT_EQ(SoundMs(other->document().DocumentFile), otherTake);
}

// A program that lost its sound server records again in a new document once the server is
// back, without being started again.
TEST_F(ServerLossWindow, RecordsAgainOnceTheServerIsBack)
{
    TFrmAudio *first = main->activeDocument();
    main->MenRecordClick();
    ASSERT_TRUE(WaitFor([&] { return first->MdpMedia->length() >= 500; }));
    {
        ModalAnswer ok({"OK", "OK"});
        Server().kill();
        ASSERT_TRUE(WaitFor([&] { return ok.seen().size() == 1; }, 8000));
        RunEvents(4000);
        main->MenNewClick();
        main->MenRecordClick();
        ASSERT_TRUE(WaitFor([&] { return ok.seen().size() == 2; }, 8000));
        EXPECT_EQ(ok.seen()[1].text, QString("Recording failed."));
    }

    ASSERT_TRUE(Server().restart());
    main->MenNewClick();
    TFrmAudio *d = main->activeDocument();
    ModalAnswer none({""});
    main->MenRecordClick();
    ASSERT_EQ(d->document().PlayMode, DocumentState::Recording);
    ASSERT_TRUE(WaitFor([&] { return d->MdpMedia->length() >= 1000 && d->document().RecordedMs >= 1000; }));
    main->MenStopClick();
    EXPECT_TRUE(none.seen().isEmpty());
    ASSERT_TRUE(main->SaveDocument(d));
    EXPECT_GE(SoundMs(d->document().DocumentFile), 1000);
}

// The sound server going away in the middle of a series: the finished file stays saved, the
// running recording says "Recording failed." and keeps what it captured, and a Record next after
// that still saves it while the next recording reports that it cannot start.
TEST_F(ServerLossWindow, SeriesLosesItsSoundServer)
{
    main->FrmOptions()->ChbAutoClose->setChecked(true);
    TFrmAudio *first = main->activeDocument();
    const QString firstFile = first->document().DocumentFile;
    main->MenRecordClick();
    ASSERT_TRUE(WaitFor([&] { return first->MdpMedia->length() >= 500; }));
    main->MenRecordNextClick();
    TFrmAudio *d = main->activeDocument();
    ASSERT_NE(d, first);
    ASSERT_EQ(d->document().PlayMode, DocumentState::Recording);
    ASSERT_TRUE(WaitFor([&] { return main->documentWindows().size() == 1; }));
    EXPECT_GE(SoundMs(firstFile), 500);
    ASSERT_TRUE(WaitFor([&] { return d->MdpMedia->length() >= 500; }));

    ModalAnswer ok({"OK", "OK"});
    Server().kill();
    ASSERT_TRUE(WaitFor([&] { return ok.seen().size() == 1 && d->document().PlayMode == DocumentState::Stopped; }, 8000));
    EXPECT_EQ(ok.seen()[0].text, QString("Recording failed."));
    const qint64 kept = d->MdpMedia->length();
    EXPECT_GE(kept, 500);
    const QString file = d->document().DocumentFile;

    main->MenRecordNextClick();
    ASSERT_TRUE(WaitFor([&] { return ok.seen().size() == 2; }, 8000));
    EXPECT_EQ(ok.seen()[1].text, QString("Recording failed."));
    ASSERT_TRUE(WaitFor([&] { return SoundMs(file) == kept; }));
    EXPECT_TRUE(HiddenFiles(FolderOf(file)).isEmpty());
    EXPECT_GE(SoundMs(firstFile), 500);
}

// Playback cut off by the sound server going away ends as a failed playback tick does:
// "Internal error. Playback stopped." with the reason, and the document stops.
TEST_F(ServerLossWindow, CutOffPlaybackStopsTheDocument)
{
    const QString file = inst.root() + QStringLiteral("tone.wav");
    ASSERT_TRUE(MakeTone(file, 10.0, 440));
    TFrmAudio *d = OpenInDocument(*main, file);
    main->MenPlayClick();
    ASSERT_EQ(d->document().PlayMode, DocumentState::Playing);
    ASSERT_TRUE(WaitFor([&] { return d->TrbPosition->value() >= 500; }));

    ModalAnswer ok({"OK"});
    Server().kill();
    ASSERT_TRUE(WaitFor([&] { return ok.seen().size() == 1 && d->document().PlayMode == DocumentState::Stopped; }, 8000));
    EXPECT_EQ(ok.seen()[0].text, QString("Internal error. Playback stopped."));
    EXPECT_FALSE(ok.seen()[0].reason.isEmpty());
    EXPECT_FALSE(d->TimPlay->isActive());
    RunEvents(1000);
    EXPECT_EQ(ok.seen().size(), 1);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no sound server.
    if (!GTEST_FLAG_GET(list_tests)) {
        if (!Server().start()) {
            std::fprintf(stderr, "The private sound server did not start (%s).\n", WAVORIN_PULSE_SCRIPT);
            return 1;
        }
        qputenv("PULSE_SERVER", Server().address().toLocal8Bit());
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    Server().stop();
    return result;
}
