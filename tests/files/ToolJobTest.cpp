// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "files/ToolJob.h"

#include "TestFolders.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace {
QString doubleScript(const char *name)
{
    return QStringLiteral(WAVORIN_TEST_DATA_DIR) + QStringLiteral("tool-doubles/") + QLatin1String(name);
}

bool processAlive(const QString &pidFile)
{
    const qint64 pid = ReadAll(pidFile).trimmed().toLongLong();
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

// Every signal of one job, and the event loop depth each came at.
struct Heard
{
    explicit Heard(ToolJob &job)
    {
        const auto note = [this](const QString &what) {
            said << what;
            levels << QThread::currentThread()->loopLevel();
        };
        QObject::connect(&job, &ToolJob::started, [note] { note("started"); });
        QObject::connect(&job, &ToolJob::finished, [note](int code) { note(QString("finished %1").arg(code)); });
        QObject::connect(&job, &ToolJob::failed, [note](ToolJob::Outcome, const QString &reason) {
            note("failed: " + reason);
        });
        QObject::connect(&job, &ToolJob::stopped, [note] { note("stopped"); });
        QObject::connect(&job, &ToolJob::ended, [note] { note("ended"); });
    }
    QStringList said;
    QList<int> levels;
};
} // namespace

// Each job reports exactly one outcome and then ended(), from the event loop that runs it and
// never from within start(): it has no loop of its own.
TEST(ToolJob, OneOutcomeFromTheEventLoop)
{
    QTemporaryDir dir;
    struct Case
    {
        const char *name;
        QString tool;
        QStringList arguments;
        int timeLimitMs;
        bool stop;
        QStringList expected;
    };
    const QString out = dir.path() + "/out.mp3";
    const Case cases[] = {
        {"ends well", "/bin/true", {}, 0, false, {"started", "finished 0", "ended"}},
        {"exit code", "/bin/sh", {"-c", "exit 3"}, 0, false, {"started", "finished 3", "ended"}},
        {"missing", dir.path() + "/no-such-tool", {}, 0, false, {"failed: cannot start no-such-tool", "ended"}},
        {"crash", doubleScript("crashes.sh"), {out}, 0, false, {"started", "failed: crashes.sh crashed", "ended"}},
        {"time limit", doubleScript("hangs.sh"), {out}, 300, false,
         {"started", "failed: hangs.sh took too long", "ended"}},
        {"stop", doubleScript("hangs.sh"), {out}, 0, true, {"started", "stopped", "ended"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ToolJob job;
        job.setTimeLimit(c.timeLimitMs);
        Heard heard(job);
        if (c.stop)
            QObject::connect(&job, &ToolJob::waiting, &job, &ToolJob::stop);
        job.start(c.tool, c.arguments);
        EXPECT_TRUE(heard.said.isEmpty());
        ASSERT_TRUE(WaitFor([&] { return job.hasEnded(); }, 10000));
        // Nothing more comes after ended(), whatever is still pending.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(heard.said, c.expected);
        for (int level : heard.levels)
            EXPECT_EQ(level, 0);
        EXPECT_FALSE(job.isRunning());
    }
}

// Output shown is handed on as it comes; output kept goes to the given file after what it
// held and is read once the tool has ended; data comes apart from the complaints.
TEST(ToolJob, OutputModes)
{
    QTemporaryDir dir;
    const QString script = "echo one; sleep 0.3; echo two >&2; echo three";

    ToolJob shown;
    shown.setOutput(ToolJob::Output::Shown);
    QStringList pieces;
    QObject::connect(&shown, &ToolJob::outputReceived, [&](const QString &text) { pieces << text; });
    QObject::connect(&shown, &ToolJob::ended, [&] { pieces << "|end"; });
    shown.start("/bin/sh", {"-c", script});
    ASSERT_TRUE(WaitFor([&] { return shown.hasEnded(); }));
    EXPECT_GE(pieces.size(), 3);
    EXPECT_EQ(pieces.join(QString()), "one\ntwo\nthree\n|end");
    EXPECT_EQ(shown.output(), QByteArray("one\ntwo\nthree\n"));

    const QString log = dir.path() + "/log";
    ASSERT_TRUE(WriteAll(log, "earlier\n"));
    ToolJob kept;
    kept.setOutputFile(log);
    kept.setWorkingFolder(dir.path());
    QString said;
    QObject::connect(&kept, &ToolJob::outputReceived, [&](const QString &text) { said += text; });
    kept.start("/bin/sh", {"-c", "pwd; " + script});
    ASSERT_TRUE(WaitFor([&] { return kept.hasEnded(); }));
    const QString folder = QFileInfo(dir.path()).canonicalFilePath();
    EXPECT_EQ(said, folder + "\none\ntwo\nthree\n");
    EXPECT_EQ(ReadAll(log), "earlier\n" + folder.toUtf8() + "\none\ntwo\nthree\n");

    ToolJob data;
    data.setOutput(ToolJob::Output::Data);
    QByteArray bytes;
    QObject::connect(&data, &ToolJob::dataReceived, [&](const QByteArray &b) { bytes += b; });
    data.start("/bin/sh", {"-c", script + "; exit 2"});
    ASSERT_TRUE(WaitFor([&] { return data.hasEnded(); }));
    EXPECT_EQ(bytes, QByteArray("one\nthree\n"));
    EXPECT_EQ(data.errorOutput(), QByteArray("two\n"));
    EXPECT_EQ(data.outcomeText(), "sh exited with code 2");
}

// A tool that outlasts its first 100 ms is announced once and ticks every 100 ms; the stop
// condition is asked before each tick.
TEST(ToolJob, WaitingTicksAndStopCondition)
{
    ToolJob job;
    int waiting = 0, ticks = 0;
    QObject::connect(&job, &ToolJob::waiting, [&] { ++waiting; });
    QObject::connect(&job, &ToolJob::tick, [&] { ++ticks; });
    job.setStopCondition([&] { return ticks >= 3; });
    job.start("/bin/sleep", {"30"});
    ASSERT_TRUE(WaitFor([&] { return job.hasEnded(); }, 10000));
    EXPECT_EQ(job.outcome(), ToolJob::Outcome::Stopped);
    EXPECT_EQ(waiting, 1);
    EXPECT_EQ(ticks, 3);
}

// A job that goes while its tool runs ends the tool; one told to let it run leaves it be.
TEST(ToolJob, DestructionEndsOrLetsGo)
{
    QTemporaryDir dir;
    for (bool letRun : {false, true}) {
        SCOPED_TRACE(letRun);
        const QString pidFile = dir.path() + QString("/pid%1").arg(letRun);
        qputenv("HANG_PID_FILE", QFile::encodeName(pidFile));
        auto job = std::make_unique<ToolJob>();
        job->setOutput(ToolJob::Output::Discarded);
        job->setLetRunOnDestruction(letRun);
        job->start(doubleScript("hangs.sh"), {dir.path() + "/out"});
        qunsetenv("HANG_PID_FILE");
        ASSERT_TRUE(WaitFor([&] { return processAlive(pidFile); }));
        job.reset();
        EXPECT_EQ(processAlive(pidFile), letRun);
        if (letRun)
            ::kill(pid_t(ReadAll(pidFile).trimmed().toLongLong()), SIGKILL);
    }
}
