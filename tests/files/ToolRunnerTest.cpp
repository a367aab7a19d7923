// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "files/ToolRunner.h"

#include "TestFolders.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>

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

class ToolRunnerTest : public ::testing::Test
{
protected:
    void SetUp() override { m_runner.setWorkingFolder(m_dir.path() + QLatin1Char('/')); }
    QString at(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }

    QTemporaryDir m_dir;
    ToolRunner m_runner;
};
} // namespace

// Templates split at blanks outside quotes; values never split or escape their argument.
TEST(ArgumentTemplate, SplitsAndSubstitutes)
{
    const QMap<QString, QString> v = {{"T", "a \"quoted\" $(touch x) title"}, {"A", ""},
                                      {"B", "192"}, {"IN", "/tmp/-in file.wav"},
                                      {"OUT", "/tmp/out\nline ÄÖü.mp3"}, {"Y", "{T}"}};
    struct Case { const char *templ; QStringList expected; };
    const Case cases[] = {
        {"--tt \"{T}\" -f -b{B} \"{IN}\" \"{OUT}\"",
         {"--tt", v["T"], "-f", "-b192", v["IN"], v["OUT"]}},
        {" --ta \"{A}\" -f", {"--ta", "", "-f"}},
        {"\"{IN}\" -t \"\" -a \"{A}\"  -o \"{OUT}\"", {v["IN"], "-t", "", "-a", "", "-o", v["OUT"]}},
        {"-i \"{IN}\" \"{OUT}\" -y", {"-i", v["IN"], v["OUT"], "-y"}},
        {"--ty \"{Y}\" {unknown}", {"--ty", "{T}", "{unknown}"}},
        {"a\"b c\"d", {"ab cd"}},
        {"", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ExpandArgumentTemplate(QString::fromUtf8(c.templ), v), c.expected) << c.templ;
}

// A tool that ends at once succeeds without the status window or a time update; its output
// is kept and it ran in the working folder.
TEST_F(ToolRunnerTest, QuickToolSucceeds)
{
    int waiting = 0, ticks = 0, started = 0;
    QString said;
    QObject::connect(&m_runner, &ToolRunner::waiting, [&] { ++waiting; });
    QObject::connect(&m_runner, &ToolRunner::tick, [&] { ++ticks; });
    QObject::connect(&m_runner, &ToolRunner::started, [&] { ++started; });
    QObject::connect(&m_runner, &ToolRunner::outputReceived, [&](const QString &t) { said += t; });
    m_runner.StopRequested = true;
    EXPECT_TRUE(m_runner.RunTool("/bin/pwd", {}, false));
    EXPECT_EQ(m_runner.lastOutcome(), ToolRunner::Outcome::Finished);
    EXPECT_EQ(m_runner.lastExitCode(), 0);
    EXPECT_FALSE(m_runner.StopRequested);
    EXPECT_EQ(QString::fromLocal8Bit(m_runner.lastOutput()).trimmed(), QFileInfo(m_dir.path()).canonicalFilePath());
    EXPECT_EQ(said.trimmed(), QFileInfo(m_dir.path()).canonicalFilePath());
    EXPECT_EQ(started, 1);
    EXPECT_EQ(waiting, 0);
    EXPECT_EQ(ticks, 0);
}

// A missing tool fails at once and leaves the stop flag alone.
TEST_F(ToolRunnerTest, MissingToolFailsAtOnce)
{
    int finished = 0;
    QObject::connect(&m_runner, &ToolRunner::finished, [&] { ++finished; });
    for (bool flag : {true, false}) {
        m_runner.StopRequested = flag;
        EXPECT_FALSE(m_runner.RunTool(at("no-such-tool"), {}, false));
        EXPECT_EQ(m_runner.lastOutcome(), ToolRunner::Outcome::FailedToStart);
        EXPECT_EQ(m_runner.StopRequested, flag);
    }
    EXPECT_EQ(finished, 0);
}

// A tool that exits with an error or crashes has failed, whatever it wrote.
TEST_F(ToolRunnerTest, ErrorExitAndCrashFail)
{
    const QString out = at("out.mp3");
    EXPECT_FALSE(m_runner.RunTool(doubleScript("fails-after-partial-output.sh"), {"in", out}, false));
    EXPECT_EQ(m_runner.lastOutcome(), ToolRunner::Outcome::Finished);
    EXPECT_EQ(m_runner.lastExitCode(), 1);
    EXPECT_TRUE(m_runner.lastOutput().contains("giving up"));
    EXPECT_TRUE(QFileInfo::exists(out));

    EXPECT_FALSE(m_runner.RunTool(doubleScript("crashes.sh"), {"in", out}, false));
    EXPECT_EQ(m_runner.lastOutcome(), ToolRunner::Outcome::Crashed);
}

// Stop ends a hanging tool: the run reports Stopped once, the process is gone, and its partly
// written output stays.
TEST_F(ToolRunnerTest, StopEndsHangingTool)
{
    qputenv("HANG_PID_FILE", QFile::encodeName(at("pid")));
    int waiting = 0, ticks = 0, finished = 0;
    ToolRunner::Outcome reported = ToolRunner::Outcome::None;
    QObject::connect(&m_runner, &ToolRunner::waiting, [&] { ++waiting; });
    // Stopped after a few ticks, once the double has written its output and process id.
    QObject::connect(&m_runner, &ToolRunner::tick, [&] {
        if (++ticks >= 3 && QFileInfo::exists(at("pid")))
            m_runner.requestStop();
    });
    QObject::connect(&m_runner, &ToolRunner::finished, [&](ToolRunner::Outcome o, int) {
        ++finished;
        reported = o;
    });
    EXPECT_FALSE(m_runner.RunTool(doubleScript("hangs.sh"), {"in", at("out.wav")}, true));
    qunsetenv("HANG_PID_FILE");
    EXPECT_EQ(m_runner.lastOutcome(), ToolRunner::Outcome::Stopped);
    EXPECT_EQ(reported, ToolRunner::Outcome::Stopped);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(waiting, 1);
    EXPECT_GE(ticks, 3);
    EXPECT_TRUE(m_runner.StopRequested);
    EXPECT_FALSE(ReadAll(at("pid")).isEmpty());
    EXPECT_FALSE(processAlive(at("pid")));
    EXPECT_TRUE(QFileInfo::exists(at("out.wav")));
}

// A stop flag set directly (the status window closed) ends the tool at the next tick, and a
// second tool cannot start while one runs.
TEST_F(ToolRunnerTest, FlagEndsToolAndRunsDoNotNest)
{
    bool nested = true;
    QObject::connect(&m_runner, &ToolRunner::waiting, [&] {
        nested = m_runner.RunTool("/bin/true", {}, false);
        m_runner.StopRequested = true;
    });
    EXPECT_FALSE(m_runner.RunTool(doubleScript("hangs.sh"), {"in", at("out.wav")}, false));
    EXPECT_FALSE(nested);
    EXPECT_EQ(m_runner.lastOutcome(), ToolRunner::Outcome::Stopped);
    EXPECT_FALSE(m_runner.isRunning());
}
