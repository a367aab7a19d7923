// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// The built program run as "wavorin --convert", as scripts run it.
#include "ConverterTestSupport.h"
#include "TestFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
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

// On a terminal, standard error shows "n of N", the share done, the time so far, the time left
// once known, and which file began last;
// the result lines stay plain.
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
    const QRegularExpression first("\\[1 of 2, 0%\\] \\d\\d:\\d\\d:\\d\\d  " + QRegularExpression::escape(a) + " -> ");
    const QRegularExpression second("\\[2 of 2, [05]0?%\\] \\d\\d:\\d\\d:\\d\\d(, \\d\\d:\\d\\d:\\d\\d left)?  "
                                    + QRegularExpression::escape(b) + " -> ");
    EXPECT_TRUE(first.match(QString::fromUtf8(shown)).hasMatch()) << shown.toStdString();
    EXPECT_TRUE(second.match(QString::fromUtf8(shown)).hasMatch()) << shown.toStdString();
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
        {"--jobs", "0", a},
        {"--jobs", "65", a},
        {"--jobs", "two", a},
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

    // "No to all" keeps this file and every later one that exists, without asking again.
    const QString c = sound("c.wav");
    for (const char *name : {"a.mp3", "b.mp3"})
        ASSERT_TRUE(WriteAll(music() + name, "old"));
    run = convert({"--overwrite", "ask", "--jobs", "2", a, c, b}, "o\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err.count("Overwrite it?"), 1) << run.err.toStdString();
    EXPECT_EQ(run.out, "FAILED " + a + ": " + music() + "a.mp3 exists\nOK " + c + " -> " + music()
                           + "c.mp3\nFAILED " + b + ": " + music() + "b.mp3 exists\n1 converted, 2 failed\n");
    EXPECT_EQ(ReadAll(music() + "b.mp3"), QByteArray("old"));
}

// A file name with a line break or a terminal's escape character keeps its result on one
// line: it is written in double quotes with C escapes; other names stay as they are.
TEST_F(CommandLineTest, OddNamesKeepOneLinePerFile)
{
    const QString odd = sound("two\nlines \x1b[2J.wav");
    const QString plain = sound("plain.wav");
    const CliRun run = convert({"--jobs", "2", odd, plain});
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
    EXPECT_EQ(run.out, "OK \"" + music() + "two\\nlines \\x1b[2J.wav\" -> \"" + music()
                           + "two\\nlines \\x1b[2J.mp3\"\nOK " + plain + " -> " + music()
                           + "plain.mp3\n2 converted, 0 failed\n");
    EXPECT_TRUE(ProbeFile(music() + "two\nlines \x1b[2J.mp3").ok);
}

// Five 20-s MP3s to WAV on an 8 MB disk that also holds the temporary folder, with "Delete
// sources", one at a time and two at once (two tools writing to the full disk): lame --decode
// ends with exit code 0 on a full disk, yet no cut-off result counts. Each file either
// converted whole, and only then lost its source, or failed for want of space and kept it;
// the count says so, and no working file is left.
TEST_F(CommandLineTest, FullDiskDeletesNoSource)
{
    for (const char *jobs : {"1", "2"}) {
        SCOPED_TRACE(std::string("jobs ") + jobs);
        SmallDisk disk(8 * 1024 * 1024);
        if (!disk.mounted())
            GTEST_SKIP() << "no rights to mount a small disk here";
        QStringList sources;
        QList<QByteArray> bytes;
        for (int i = 1; i <= 5; ++i) {
            sources << disk.path() + QString("take %1.mp3").arg(i);
            ASSERT_TRUE(MakeSoundFile(sources.last(), 20000));
            bytes << ReadAll(sources.last());
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", disk.path() + "user");
        const CliRun run = convert(QStringList{"--format", "WAV", "--delete-sources", "--jobs", jobs} + sources,
                                   QByteArray(), env);
        EXPECT_EQ(run.exitCode, 1) << run.out.toStdString();
        const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 6) << run.out.toStdString();
        int converted = 0;
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(sources[i].toStdString());
            const QString wav = disk.path() + QString("take %1.wav").arg(i + 1);
            if (lines[i].startsWith("OK ")) {
                ++converted;
                EXPECT_EQ(lines[i], "OK " + sources[i] + " -> " + wav);
                EXPECT_FALSE(QFileInfo::exists(sources[i]));
                EXPECT_NEAR(ProbeFile(wav).duration, 20.0, 0.05);
            } else {
                EXPECT_EQ(lines[i], "FAILED " + sources[i] + ": not enough disk space in "
                                        + disk.path() + "user/Pellmore/Wavorin/Temp_Files/");
                EXPECT_EQ(ReadAll(sources[i]), bytes[i]);
                EXPECT_FALSE(QFileInfo::exists(wav));
            }
        }
        // One at a time, the first file always fits; two at once may each keep the other out.
        EXPECT_GE(converted, QByteArray(jobs) == "1" ? 1 : 0);
        EXPECT_LE(converted, 2);
        EXPECT_EQ(lines[5], QString("%1 converted, %2 failed").arg(converted).arg(5 - converted));
        EXPECT_EQ(QDir(disk.path() + "user/Pellmore/Wavorin/Temp_Files/").entryList(QDir::Files | QDir::Hidden),
                  QStringList());
    }
}

// A file that is no sound reaches no tool (lame would read a text named .wav as raw samples
// and make noise of it): it fails with its reason and stays.
TEST_F(CommandLineTest, TextIsNoSound)
{
    const QByteArray text = "This is a text, not a recording.\n";
    ASSERT_TRUE(WriteAll(music() + "text.wav", text));
    const CliRun run = convert({"--format", "MP3", "--delete-sources", "text.wav"});
    EXPECT_EQ(run.exitCode, 1);
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << run.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith("FAILED text.wav: not a readable sound file (")) << lines[0].toStdString();
    EXPECT_EQ(lines[1], "0 converted, 1 failed");
    EXPECT_EQ(ReadAll(music() + "text.wav"), text);
    EXPECT_FALSE(QFileInfo::exists(music() + "text.mp3"));
}

// With "--overwrite all" and "--delete-sources" a batch never writes over its own files: of
// two files with one result the later fails, and a result that is another file's source is
// not written at all; every file that did not convert is there as it was.
TEST_F(CommandLineTest, BatchKeepsItsOwnFiles)
{
    struct Case
    {
        const char *name;
        QStringList sources;
        QStringList options;
        QStringList expected; ///< the output lines, %1 standing for the music folder
    };
    const QList<Case> cases = {
        {"one target folder",
         {"a/x.wav", "b/x.wav"},
         {"--format", "MP3", "--target-dir", "out"},
         {"OK %1a/x.wav -> out/x.mp3",
          "FAILED %1b/x.wav: another file of this batch is converted to out/x.mp3",
          "1 converted, 1 failed"}},
        {"one result name",
         {"song.ogg", "song.flac"},
         {"--format", "MP3"},
         {"OK %1song.ogg -> %1song.mp3",
          "FAILED %1song.flac: another file of this batch is converted to %1song.mp3",
          "1 converted, 1 failed"}},
        {"each the other's result",
         {"take.wav", "take.mp3"},
         {},
         {"FAILED %1take.wav: %1take.mp3 is the source of another file of this batch",
          "FAILED %1take.mp3: %1take.wav is the source of another file of this batch",
          "0 converted, 2 failed"}},
    };
    QDir().mkpath(music() + "out");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList paths;
        QList<QByteArray> bytes;
        for (const QString &name : c.sources) {
            QDir().mkpath(QFileInfo(music() + name).absolutePath());
            paths << sound(name);
            bytes << ReadAll(paths.last());
        }
        const CliRun run = convert(QStringList{"--overwrite", "all", "--delete-sources"} + c.options + paths);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out.split('\n', Qt::SkipEmptyParts), QStringList(c.expected).replaceInStrings("%1", music()));
        for (int i = 0; i < paths.size(); ++i) {
            if (run.out.contains("FAILED " + paths[i]))
                EXPECT_EQ(ReadAll(paths[i]), bytes[i]) << paths[i].toStdString();
        }
    }
    EXPECT_TRUE(ProbeFile(music() + "out/x.mp3").ok);
    EXPECT_TRUE(ProbeFile(music() + "song.mp3").ok);
}

// A name from the pattern that would put the result outside the target folder, by a ".."
// part or as a path from the root, is refused for its file, and nothing is written there.
TEST_F(CommandLineTest, NamesStayInTheirFolder)
{
    const QString a = sound("a.wav");
    QDir().mkpath(music() + "out");
    const QStringList patterns = {"../x %c", m_inst.root() + "abs %c", "sub/../../y %c"};
    for (const QString &pattern : patterns) {
        SCOPED_TRACE(pattern.toStdString());
        const CliRun run = convert({"--target-dir", music() + "out", "--pattern", pattern, a});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "FAILED " + a + ": the name " + QString(pattern).replace("%c", "01")
                               + ".mp3 leads out of the target folder\n0 converted, 1 failed\n");
    }
    EXPECT_EQ(QDir(music()).entryList(QDir::Files), QStringList({"a.wav"}));
    EXPECT_EQ(QDir(m_inst.root()).entryList({"*.mp3"}, QDir::Files), QStringList());
    EXPECT_EQ(QDir(music() + "out").entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
}
