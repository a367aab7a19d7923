// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// The built program run as "wavorin --convert", as scripts run it.
#include "ConverterTestSupport.h"
#include "TestFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace {
struct CliRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

class CommandLineTest : public ::testing::Test
{
protected:
    void SetUp() override { QDir().mkpath(music()); }
    QString music() const { return m_inst.root() + QStringLiteral("music/"); }
    QString tempFolder() const { return m_inst.storageFolder() + QStringLiteral("Temp_Files/"); }

    CliRun convert(const QStringList &arguments, const QByteArray &input = QByteArray(),
                const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
    {
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(music());
        process.start(m_inst.programFolder() + "wavorin", QStringList{"--convert"} + arguments);
        process.write(input);
        process.closeWriteChannel();
        CliRun run;
        if (!process.waitForFinished(120000))
            return run;
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = QString::fromUtf8(process.readAllStandardOutput());
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    QString sound(const QString &name)
    {
        const QString path = music() + name;
        EXPECT_TRUE(MakeSoundFile(path));
        return path;
    }

    TestInstallation m_inst;
};
} // namespace

// Every file converted: one OK line each, the count, exit status 0, no working files left,
// and no display needed.
TEST_F(CommandLineTest, AllConverted)
{
    const QString a = sound("a.mp3");
    const QString b = sound("b c.wav");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.insert("QT_QPA_PLATFORM", "xcb");
    const CliRun run = convert({a, b}, QByteArray(), env);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QString("OK %1 -> %2\nOK %3 -> %4\n2 converted, 0 failed\n")
                           .arg(a, music() + "a.wav", b, music() + "b c.mp3"));
    EXPECT_TRUE(ProbeFile(music() + "a.wav").ok);
    EXPECT_TRUE(ProbeFile(music() + "b c.mp3").ok);
    EXPECT_EQ(QDir(tempFolder()).entryList(QDir::Files), QStringList());
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
}

// On a terminal, standard error shows which file is converted; the result lines stay plain.
TEST_F(CommandLineTest, ProgressOnATerminal)
{
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(::grantpt(terminal), 0);
    ASSERT_EQ(::unlockpt(terminal), 0);
    const QString a = sound("a.wav");
    const QString b = sound("b.wav");
    QProcess process;
    process.setWorkingDirectory(music());
    process.setStandardErrorFile(QString::fromLocal8Bit(::ptsname(terminal)));
    process.start(m_inst.programFolder() + "wavorin", {"--convert", a, b});
    ASSERT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitCode(), 0);
    QByteArray shown;
    ::fcntl(terminal, F_SETFL, O_NONBLOCK);
    char buffer[4096];
    for (ssize_t got; (got = ::read(terminal, buffer, sizeof buffer)) > 0;)
        shown.append(buffer, got);
    ::close(terminal);
    EXPECT_TRUE(shown.contains("[1/2] " + a.toUtf8() + " -> ")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("[2/2] " + b.toUtf8() + " -> ")) << shown.toStdString();
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardOutput()),
              QString("OK %1 -> %2\nOK %3 -> %4\n2 converted, 0 failed\n")
                  .arg(a, music() + "a.mp3", b, music() + "b.mp3"));
}

// Some files failed: a FAILED line with the reason for each, the others converted, status 1.
TEST_F(CommandLineTest, PartialFailure)
{
    const QString good = sound("good.wav");
    ASSERT_TRUE(WriteAll(music() + "text.mp3", "no sound here"));
    const CliRun run = convert({music() + "missing.ogg", good, "text.mp3"});
    EXPECT_EQ(run.exitCode, 1);
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << run.out.toStdString();
    EXPECT_EQ(lines.at(0), "FAILED " + music() + "missing.ogg: no such file");
    EXPECT_EQ(lines.at(1), "OK " + good + " -> " + music() + "good.mp3");
    EXPECT_TRUE(lines.at(2).startsWith("FAILED text.mp3: not a readable sound file")) << lines.at(2).toStdString();
    EXPECT_EQ(lines.at(3), "1 converted, 2 failed");
    EXPECT_EQ(ReadAll(music() + "text.mp3"), QByteArray("no sound here"));
    EXPECT_EQ(QDir(tempFolder()).entryList(QDir::Files), QStringList());
}

// Usage errors end with status 2 and the usage text, converting nothing.
TEST_F(CommandLineTest, UsageErrors)
{
    const QString a = sound("a.wav");
    const QList<QStringList> cases = {
        {},
        {"--format", "xyz", a},
        {"--format", "3GP", a},
        {"--digits", "abc", a},
        {"--digits", "123", a},
        {"--bitrate", "0", a},
        {"--bogus", a},
        {"--overwrite", "maybe", a},
        {"--target-dir", music() + "nowhere", a},
        {a, "--format"},
    };
    for (const QStringList &arguments : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const CliRun run = convert(arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains("Usage: wavorin --convert [options] FILE...")) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
    EXPECT_EQ(QDir(music()).entryList(QDir::Files), QStringList({"a.wav"}));
    const CliRun help = convert({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith("Usage:"));
}

// Format, target folder, pattern, digits and tags work as the converter window's controls.
TEST_F(CommandLineTest, Options)
{
    const QString a = sound("a.wav");
    const QString b = sound("b.flac");
    const QString out = m_inst.root() + "out/";
    QDir().mkpath(out);
    CliRun run = convert({"--format", "mp3", "--target-dir", out, "--pattern", "%n Song %c",
                       "--digits=3", "--artist", "Me \"quoted\"", "--album", "Alb", "--year",
                       "2020", "--bitrate", "96", a, b});
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
    EXPECT_EQ(QDir(out).entryList(QDir::Files, QDir::Name),
              QStringList({"a Song 001.mp3", "b Song 002.mp3"}));
    const ProbeResult probe = ProbeFile(out + "a Song 001.mp3");
    EXPECT_EQ(probe.tags.value("title"), "a Song 001");
    EXPECT_EQ(probe.tags.value("artist"), "Me \"quoted\"");
    EXPECT_EQ(probe.tags.value("album"), "Alb");
    EXPECT_EQ(probe.tags.value("date"), "2020");
    EXPECT_EQ(ProbeFile(out + "b Song 002.mp3").tags.value("title"), "b");

    run = convert({"--format", "<ogg-wav>", "--delete-sources", "--", a});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_TRUE(ProbeFile(music() + "a.ogg").ok);

    // A file whose name begins with "-" follows "--".
    const QString dashed = sound("-dash.wav");
    run = convert({"--", "-dash.wav"});
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
    EXPECT_TRUE(QFileInfo::exists(music() + "-dash.mp3"));
}

// Existing results: kept and counted as failed by default, replaced with "all", and asked
// about on the terminal with "ask", where Cancel ends the run.
TEST_F(CommandLineTest, Overwrite)
{
    const QString a = sound("a.wav");
    const QString b = sound("b.wav");
    ASSERT_TRUE(WriteAll(music() + "a.mp3", "old"));
    CliRun run = convert({a});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "FAILED " + a + ": " + music() + "a.mp3 exists\n0 converted, 1 failed\n");
    EXPECT_EQ(ReadAll(music() + "a.mp3"), QByteArray("old"));

    run = convert({"--overwrite", "ask", a}, "n\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("The file '" + music() + "a.mp3' does already exist. Overwrite it?"));
    EXPECT_EQ(ReadAll(music() + "a.mp3"), QByteArray("old"));

    ASSERT_TRUE(WriteAll(music() + "b.mp3", "old"));
    run = convert({"--overwrite", "ask", a, b}, "c\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "FAILED " + a + ": cancelled\nFAILED " + b
                           + ": not converted, the run was cancelled\n0 converted, 2 failed\n");

    run = convert({"--overwrite", "ask", a, b}, "maybe\ny\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(ProbeFile(music() + "a.mp3").ok);
    EXPECT_EQ(ReadAll(music() + "b.mp3"), QByteArray("old"));

    run = convert({"--overwrite", "all", a, b});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(ProbeFile(music() + "b.mp3").ok);
}
