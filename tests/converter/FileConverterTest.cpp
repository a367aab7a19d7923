// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "converter/FileConverter.h"

#include "ConverterTestSupport.h"
#include "TestFolders.h"
#include "converter/ConversionTable.h"
#include "converter/TargetNaming.h"
#include "files/ToolRunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <sys/mount.h>
#include <unistd.h>

namespace {
class FileConverterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(temp());
        QDir().mkpath(music());
        m_converter = std::make_unique<FileConverter>(m_tools.path(), temp());
        QObject::connect(&m_converter->runner(), &ToolRunner::started,
                         [this](const QString &tool) { m_ran << QFileInfo(tool).fileName(); });
    }

    QString root() const { return m_dir.path() + QLatin1Char('/'); }
    QString temp() const { return root() + QStringLiteral("Temp_Files/"); }
    QString music() const { return root() + QStringLiteral("music/"); }
    QStringList tempFiles() const { return QDir(temp()).entryList(QDir::Files | QDir::Hidden); }

    ConvertResult convert(const QString &source, const QString &target, const QString &title = "T",
                          const QString &artist = "A", const QString &year = "2001",
                          const QString &album = "L")
    {
        return m_converter->ConvertFile(source, target, true, artist, year, album, title, 128, false);
    }

    QTemporaryDir m_dir;
    ToolFolder m_tools;
    std::unique_ptr<FileConverter> m_converter;
    QStringList m_ran;
};

// The container ffprobe names for each result extension.
QString expectedFormat(const QString &ext)
{
    static const QMap<QString, QString> formats = {
        {"wav", "wav"},   {"mp3", "mp3"},   {"ogg", "ogg"},  {"aac", "aac"},   {"aif", "aiff"},
        {"asf", "asf"},   {"ast", "ast"},   {"au", "au"},    {"flac", "flac"}, {"flv", "flv"},
        {"m4a", "mp4"},   {"mp2", "mp3"},   {"mp4", "mp4"},  {"mpg", "mpeg"},  {"ra", "rm"},
        {"sf", "ircam"},  {"voc", "voc"},   {"wma", "asf"},  {"opus", "ogg"}};
    return formats.value(ext);
}

class AllTargets : public FileConverterTest, public ::testing::WithParamInterface<const char *>
{
};
} // namespace

// A source of each type becomes each of the nineteen types through the tools of its chain;
// MP3 and OGG results carry the tags, MP3s from other types than WAV the source's name as
// title; a result of the source's own type is refused without running a tool.
TEST_P(AllTargets, ConvertsToEveryType)
{
    const QString sourceExt = QString::fromLatin1(GetParam());
    const QString source = music() + QStringLiteral("Take Five.") + sourceExt;
    ASSERT_TRUE(MakeSoundFile(source));
    QStringList items = TargetFormatItems().mid(2);
    ASSERT_EQ(items.size(), 19);
    for (const QString &item : items) {
        const QString ext = item.toLower();
        SCOPED_TRACE(("to " + ext).toStdString());
        const QString target = root() + QStringLiteral("out/result.") + ext;
        QDir().mkpath(root() + "out");
        m_ran.clear();
        const ConvertResult result = convert(source, target, "My title", "Me", "1999", "Album");
        if (ext == sourceExt) {
            EXPECT_EQ(result.failure, ConvertFailure::SameType);
            EXPECT_TRUE(m_ran.isEmpty());
            continue;
        }
        ASSERT_TRUE(result.ok()) << result.reason.toStdString();
        const ConversionPlan plan = PlanConversion("." + sourceExt, "." + ext);
        QStringList chain;
        if (plan.twoStage())
            chain << ToolFileOf(plan.first);
        chain << ToolFileOf(plan.final);
        EXPECT_EQ(m_ran, chain);

        const ProbeResult probe = ProbeFile(target);
        ASSERT_TRUE(probe.ok);
        EXPECT_TRUE(probe.formatName.contains(expectedFormat(ext))) << probe.formatName.toStdString();
        EXPECT_GT(probe.duration, 0.15);
        EXPECT_LT(probe.duration, 0.6);
        EXPECT_EQ(result.targetSize, QFileInfo(target).size());
        if (ext == "mp3" || ext == "ogg") {
            const bool sourceTitle = ext == "mp3" && sourceExt != "wav";
            EXPECT_EQ(probe.tags.value("title"), sourceTitle ? "Take Five" : "My title");
            EXPECT_EQ(probe.tags.value("artist"), "Me");
            EXPECT_EQ(probe.tags.value("album"), "Album");
            EXPECT_EQ(probe.tags.value("date"), "1999");
        }
        EXPECT_EQ(tempFiles(), QStringList());
        QFile::remove(target);
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, AllTargets, ::testing::Values("wav", "mp3", "ogg", "flac"));

// Names and tags with blanks, quotes, "$(...)", a leading "-", newlines and other letters
// reach the tools as they are and run nothing.
TEST_F(FileConverterTest, AwkwardNamesAndTags)
{
    const QString name = QStringLiteral("-odd \"name\" $(touch pwned) ÄÖü\nline");
    const QString source = music() + name + ".wav";
    ASSERT_TRUE(MakeSoundFile(source));
    QDir().mkpath(root() + "out dir $(x)");
    const QString title = QStringLiteral("-t \"q\" $(touch pwned) `id`");
    const QString artist = QStringLiteral("Ärtist\nzwei");
    const QString album = QStringLiteral("\"\"");
    for (const char *ext : {"mp3", "ogg", "flac"}) {
        SCOPED_TRACE(ext);
        const QString target = root() + "out dir $(x)/" + name + "." + ext;
        const ConvertResult result = convert(source, target, title, artist, "1999", album);
        ASSERT_TRUE(result.ok()) << result.reason.toStdString();
        const ProbeResult probe = ProbeFile(target);
        ASSERT_TRUE(probe.ok);
        if (QLatin1String(ext) != QLatin1String("flac")) {
            EXPECT_EQ(probe.tags.value("title"), title);
            EXPECT_EQ(probe.tags.value("artist"), artist);
            EXPECT_EQ(probe.tags.value("album"), album);
        }
    }
    // A source named that way also comes back as WAV from an MP3.
    const QString back = music() + name + " back.wav";
    ASSERT_TRUE(convert(root() + "out dir $(x)/" + name + ".mp3", back).ok());
    EXPECT_TRUE(ProbeFile(back).ok);
    for (const QString &folder : {root(), temp(), music(), QDir::currentPath() + "/"})
        EXPECT_FALSE(QFileInfo::exists(folder + "pwned")) << folder.toStdString();
}

// A tool that fails, crashes, or reports success without writing has failed, whatever it
// left behind, and the target it was to replace stays as it was.
TEST_F(FileConverterTest, FailedToolLeavesOldTarget)
{
    const QString source = music() + "a.wav";
    ASSERT_TRUE(MakeSoundFile(source));
    const QString target = music() + "a.mp3";
    m_converter->setOverwriteQuestion([](const QString &) { return OverwriteAnswer::Yes; });
    struct Case { const char *script; const char *reason; };
    const Case cases[] = {{"fails-after-partial-output.sh", "exited with code 1: double: giving up"},
                          {"crashes.sh", "crashed"},
                          {"succeeds-without-output.sh", "wrote no output"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.script);
        ASSERT_TRUE(WriteAll(target, "old target"));
        m_tools.replace("lame", c.script);
        const ConvertResult result = convert(source, target);
        EXPECT_EQ(result.failure, ConvertFailure::ToolFailed);
        EXPECT_TRUE(result.reason.contains(c.reason)) << result.reason.toStdString();
        EXPECT_EQ(ReadAll(target), QByteArray("old target"));
        EXPECT_TRUE(QFileInfo::exists(source));
    }
}

// A tool that ends with exit code 0 has not succeeded until its output is checked: an output
// cut short, as a full disk leaves it (here by a double, on a disk with room to spare), or of
// another type, in either stage, never reaches the target.
TEST_F(FileConverterTest, UncheckedOutputNeverCounts)
{
    for (const char *name : {"a.wav", "a.mp3", "a.ogg"})
        ASSERT_TRUE(MakeSoundFile(music() + name, 2000));
    m_converter->setOverwriteQuestion([](const QString &) { return OverwriteAnswer::Yes; });
    struct Case { const char *tool, *script, *source, *target, *reason; };
    const Case cases[] = {
        {"ffmpeg", "succeeds-with-cut-output.sh", "a.wav", "b.flac", "ffmpeg: the result lasts "},
        {"lame", "succeeds-with-cut-output.sh", "a.mp3", "b.wav", "lame: the result lasts "},
        {"lame", "succeeds-with-cut-output.sh", "a.wav", "b.mp3", "lame: the result lasts "},
        {"oggdec", "succeeds-with-cut-output.sh", "a.ogg", "b.mp3", "oggdec: the result lasts "},
        {"lame", "succeeds-with-input-as-output.sh", "a.wav", "b.mp3",
         "lame: the result is no readable sound"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " " + c.target);
        const QString target = root() + c.target;
        ASSERT_TRUE(WriteAll(target, "old target"));
        m_tools.replace(c.tool, c.script);
        const ConvertResult result = convert(music() + c.source, target);
        m_tools.restore(c.tool);
        EXPECT_EQ(result.failure, ConvertFailure::ResultInvalid);
        EXPECT_TRUE(result.reason.startsWith(c.reason)) << result.reason.toStdString();
        if (QByteArray(c.script).contains("cut"))
            EXPECT_TRUE(result.reason.endsWith(", the source 2.00 s")) << result.reason.toStdString();
        EXPECT_EQ(ReadAll(target), QByteArray("old target"));
    }
}

// The first stage of a two-stage conversion fails the same way: nothing reaches the target.
TEST_F(FileConverterTest, FailedFirstStage)
{
    const QString source = music() + "a.flac";
    ASSERT_TRUE(MakeSoundFile(source));
    m_tools.replace("ffmpeg", "fails-after-partial-output.sh");
    const ConvertResult result = convert(source, music() + "a.mp3");
    EXPECT_EQ(result.failure, ConvertFailure::ToolFailed);
    EXPECT_EQ(m_ran, QStringList({"ffmpeg"}));
    EXPECT_FALSE(QFileInfo::exists(music() + "a.mp3"));
}

// Stop ends a hanging tool at once; the old target stays, and the partial output goes.
TEST_F(FileConverterTest, StopLeavesOldTarget)
{
    const QString source = music() + "a.wav";
    ASSERT_TRUE(MakeSoundFile(source));
    const QString target = music() + "a.flac";
    ASSERT_TRUE(WriteAll(target, "old target"));
    m_tools.replace("ffmpeg", "hangs.sh");
    m_converter->setOverwriteQuestion([](const QString &) { return OverwriteAnswer::Yes; });
    QStringList times;
    // Stopped once the double has written part of its output.
    QObject::connect(m_converter.get(), &FileConverter::elapsedTimeChanged, [&](const QString &t) {
        times << t;
        if (!QDir(temp()).entryList({"*.flac"}, QDir::Files).isEmpty())
            m_converter->requestStop();
    });
    const ConvertResult result = convert(source, target);
    EXPECT_EQ(result.failure, ConvertFailure::Stopped);
    EXPECT_TRUE(m_converter->stopRequested());
    EXPECT_EQ(ReadAll(target), QByteArray("old target"));
    // The clock counts whole seconds from a start taken in whole seconds.
    EXPECT_TRUE(times.value(0) == "00:00:00" || times.value(0) == "00:00:01") << times.value(0).toStdString();
    EXPECT_EQ(tempFiles(), QStringList());
    EXPECT_EQ(FileConverter::ElapsedText(3725), "01:02:05");
}

// Stop ends a conversion at once also while its source is being checked, which for some
// types means a run of ffprobe: the check ends, and no tool runs.
TEST_F(FileConverterTest, StopDuringTheCheck)
{
    const QString source = music() + "a.m4a";
    ASSERT_TRUE(WriteAll(source, "not looked at by a real ffprobe"));
    m_tools.replace("ffprobe", "hangs.sh");
    const QString pidFile = root() + "pid";
    qputenv("HANG_PID_FILE", QFile::encodeName(pidFile));
    QTimer person;
    person.setInterval(10);
    QObject::connect(&person, &QTimer::timeout, [&] {
        if (QFileInfo::exists(pidFile)) {
            person.stop();
            m_converter->requestStop();
        }
    });
    person.start();
    const ConvertResult result = convert(source, music() + "a.mp3");
    qunsetenv("HANG_PID_FILE");
    EXPECT_EQ(result.failure, ConvertFailure::Stopped) << result.reason.toStdString();
    EXPECT_FALSE(::kill(pid_t(ReadAll(pidFile).trimmed().toLongLong()), 0) == 0);
    EXPECT_TRUE(m_ran.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(music() + "a.mp3"));
}

// Working files of an earlier run that carry this run's time stamp never count as its result.
TEST_F(FileConverterTest, StaleOutputNeverPasses)
{
    const QString source = music() + "a.wav";
    ASSERT_TRUE(MakeSoundFile(source));
    // Left-overs for every stamp of the next few seconds.
    const QTime now = QTime::currentTime();
    for (int ms = 0; ms < 4000; ++ms) {
        const QString stamp = now.addMSecs(ms).toString("mmsszzz");
        WriteAll(temp() + stamp + ".mp3", "stale mp3");
        WriteAll(temp() + stamp + ".wav", "stale wav");
    }
    m_tools.replace("lame", "succeeds-without-output.sh");
    const ConvertResult result = convert(source, music() + "a.mp3");
    EXPECT_EQ(result.failure, ConvertFailure::ToolFailed);
    EXPECT_FALSE(QFileInfo::exists(music() + "a.mp3"));

    // The real tool works beside them, and leaves them alone.
    m_tools.restore("lame");
    EXPECT_TRUE(convert(source, music() + "a.mp3").ok());
    EXPECT_EQ(tempFiles().size(), 8000);
}

// The overwrite question: No keeps the target, Yes replaces it, Yes to all stops asking, and
// Cancel asks for a stop.
TEST_F(FileConverterTest, OverwriteQuestion)
{
    const QString source = music() + "a.wav";
    ASSERT_TRUE(MakeSoundFile(source));
    const QString target = music() + "a.ogg";
    QStringList asked;
    OverwriteAnswer answer = OverwriteAnswer::No;
    m_converter->setOverwriteQuestion([&](const QString &t) {
        asked << t;
        return answer;
    });
    ASSERT_TRUE(WriteAll(target, "old"));
    EXPECT_EQ(convert(source, target).failure, ConvertFailure::TargetExists);
    EXPECT_EQ(ReadAll(target), QByteArray("old"));
    EXPECT_EQ(asked, QStringList({target}));

    answer = OverwriteAnswer::Cancel;
    EXPECT_EQ(convert(source, target).failure, ConvertFailure::Cancelled);
    EXPECT_TRUE(m_converter->stopRequested());
    EXPECT_EQ(ReadAll(target), QByteArray("old"));

    answer = OverwriteAnswer::Yes;
    EXPECT_TRUE(convert(source, target).ok());
    EXPECT_TRUE(ProbeFile(target).ok);
    EXPECT_FALSE(m_converter->OverwriteAll);

    answer = OverwriteAnswer::YesToAll;
    EXPECT_TRUE(convert(source, target).ok());
    EXPECT_TRUE(m_converter->OverwriteAll);
    asked.clear();
    EXPECT_TRUE(convert(source, target).ok());
    EXPECT_TRUE(asked.isEmpty());
}

// A result that does not fit on the target's disk fails and leaves the old target whole.
TEST_F(FileConverterTest, FullDiskLeavesOldTarget)
{
    SmallDisk disk(64 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "no rights to mount a small disk here";
    const QString source = music() + "long.flac";
    ASSERT_TRUE(MakeSoundFile(source, 2000));
    const QString target = disk.path() + "long.wav";
    ASSERT_TRUE(WriteAll(target, "old target"));
    m_converter->setOverwriteQuestion([](const QString &) { return OverwriteAnswer::Yes; });
    const ConvertResult result = convert(source, target);
    EXPECT_EQ(result.failure, ConvertFailure::TargetNotWritten);
    EXPECT_EQ(result.reason, "not enough disk space in " + disk.path());
    EXPECT_EQ(ReadAll(target), QByteArray("old target"));
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"long.wav"}));
}

// A temporary folder that runs full while a tool writes fails the file for want of space,
// also where the tool ends with exit code 0 and a cut-off output (lame --decode, ffmpeg's
// FLAC and Opus writers), in either stage; the old target and the source stay as they were.
TEST_F(FileConverterTest, FullTemporaryDisk)
{
    const QString mp3 = music() + "long.mp3";
    const QString wav = music() + "long.wav";
    ASSERT_TRUE(MakeSoundFile(mp3, 4000));
    ASSERT_TRUE(MakeSoundFile(wav, 4000));
    m_converter->setOverwriteQuestion([](const QString &) { return OverwriteAnswer::Yes; });
    struct Case { const char *source, *target; qint64 room; };
    const Case cases[] = {
        {"long.mp3", "out.wav", 300 * 1024},  // lame --decode
        {"long.mp3", "out.ogg", 300 * 1024},  // lame --decode, then oggenc
        {"long.wav", "out.flac", 800 * 1024}, // the copy fits, ffmpeg's FLAC does not
        {"long.wav", "out.opus", 720 * 1024},
        {"long.wav", "out.ogg", 720 * 1024},  // oggenc, which says it failed
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.target);
        SmallDisk disk(c.room);
        if (!disk.mounted())
            GTEST_SKIP() << "no rights to mount a small disk here";
        m_converter->setFolders(m_tools.path(), disk.path());
        const QString target = root() + c.target;
        ASSERT_TRUE(WriteAll(target, "old target"));
        const QByteArray source = ReadAll(music() + c.source);
        const ConvertResult result = convert(music() + c.source, target);
        EXPECT_FALSE(result.ok());
        EXPECT_TRUE(result.reason.startsWith("not enough disk space in " + disk.path()))
            << result.reason.toStdString();
        EXPECT_EQ(ReadAll(target), QByteArray("old target"));
        EXPECT_EQ(ReadAll(music() + c.source), source);
        // The cut-off output would only keep the next file from fitting.
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
    }
}

// A folder the result cannot be written to fails the file and leaves the source.
TEST_F(FileConverterTest, ReadOnlyTargetFolder)
{
    const QString folder = root() + "readonly/";
    QDir().mkpath(folder);
    bool mounted = false;
    if (::geteuid() == 0) {
        // File permissions do not hold back the super-user; a read-only file system does.
        mounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_RDONLY,
                          "size=64k") == 0;
        if (!mounted)
            GTEST_SKIP() << "no rights to mount a read-only folder here";
    } else {
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    }
    const QString source = music() + "a.wav";
    ASSERT_TRUE(MakeSoundFile(source));
    const ConvertResult result = convert(source, folder + "a.mp3");
    EXPECT_EQ(result.failure, ConvertFailure::TargetNotWritten);
    EXPECT_TRUE(result.reason.contains("cannot write")) << result.reason.toStdString();
    EXPECT_TRUE(QFileInfo::exists(source));
    if (mounted)
        ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
    else
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Sources that cannot be converted fail with a reason each, and no source is touched. A
// file that is no sound fails before any tool runs: lame would read a text named .wav as raw
// samples and make noise of it, and a cut-off WAV header is no recording either.
TEST_F(FileConverterTest, BadSources)
{
    QDir().mkpath(music() + "folder.wav");
    QDir().mkpath(root() + "out");
    ASSERT_TRUE(WriteAll(music() + "empty.wav", ""));
    const QByteArray text = "This is no sound at all.\n";
    for (const char *name : {"text.mp3", "text.ogg", "text.wav", "text.flac", "text.m4a"})
        ASSERT_TRUE(WriteAll(music() + name, text));
    ASSERT_TRUE(WriteToneWav(music() + "header-only.wav", 0));
    ASSERT_TRUE(MakeSoundFile(music() + "whole.wav"));
    ASSERT_TRUE(WriteAll(music() + "torn.wav", ReadAll(music() + "whole.wav").left(30)));
    struct Case { const char *source, *target; ConvertFailure failure; const char *reason; };
    const Case cases[] = {
        {"missing.wav", "missing.mp3", ConvertFailure::SourceMissing, "no such file"},
        {"folder.wav", "folder.mp3", ConvertFailure::CopyFailed, "cannot read"},
        {"empty.wav", "empty.mp3", ConvertFailure::SourceEmpty, "empty"},
        {"text.mp3", "text.wav", ConvertFailure::SourceUnreadable, "not a readable sound file"},
        {"text.ogg", "text.flac", ConvertFailure::SourceUnreadable, "not a readable sound file"},
        {"text.wav", "text.mp3", ConvertFailure::SourceUnreadable, "not a readable sound file"},
        {"text.wav", "text.ogg", ConvertFailure::SourceUnreadable, "not a readable sound file"},
        {"text.flac", "text.wav", ConvertFailure::SourceUnreadable, "not a readable sound file"},
        {"text.m4a", "text.mp3", ConvertFailure::SourceUnreadable, "not a readable sound file"},
        {"torn.wav", "torn.mp3", ConvertFailure::SourceUnreadable, "not a readable sound file"},
        {"header-only.wav", "header-only.flac", ConvertFailure::SourceUnreadable, "no sound"},
        {"text.mp3", "text.MP3", ConvertFailure::SameType, "target type"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source);
        m_ran.clear();
        const ConvertResult result = convert(music() + c.source, root() + "out/" + c.target);
        EXPECT_EQ(result.failure, c.failure);
        EXPECT_TRUE(result.reason.contains(c.reason)) << result.reason.toStdString();
        EXPECT_FALSE(QFileInfo::exists(root() + "out/" + c.target));
        EXPECT_TRUE(m_ran.isEmpty()) << m_ran.join(' ').toStdString();
    }
    for (const char *name : {"text.mp3", "text.ogg", "text.wav", "text.flac", "text.m4a"})
        EXPECT_EQ(ReadAll(music() + name), text) << name;
    EXPECT_TRUE(QFileInfo(music() + "folder.wav").isDir());
}

// A missing tool fails only the conversions that need it.
TEST_F(FileConverterTest, MissingTool)
{
    const QString source = music() + "a.wav";
    ASSERT_TRUE(MakeSoundFile(source));
    m_tools.remove("oggenc");
    const ConvertResult result = convert(source, music() + "a.ogg");
    EXPECT_EQ(result.failure, ConvertFailure::ToolFailed);
    EXPECT_EQ(result.reason, "cannot start oggenc");
    EXPECT_TRUE(convert(source, music() + "a.mp3").ok());
}

// A conversion that fails, is declined or is cancelled takes its working files with it at
// once: in a batch of long files, copies left for the cleanup at shutdown would fill the disk.
TEST_F(FileConverterTest, WorkingFilesOfFailures)
{
    const QString source = music() + "a.wav";
    ASSERT_TRUE(MakeSoundFile(source));
    m_tools.replace("ffmpeg", "fails-after-partial-output.sh");
    EXPECT_EQ(convert(source, music() + "a.flac").failure, ConvertFailure::ToolFailed);
    EXPECT_EQ(tempFiles(), QStringList());
    ASSERT_TRUE(WriteAll(music() + "a.mp3", "old"));
    for (const OverwriteAnswer answer : {OverwriteAnswer::No, OverwriteAnswer::NoToAll, OverwriteAnswer::Cancel}) {
        m_converter->setOverwriteQuestion([answer](const QString &) { return answer; });
        EXPECT_FALSE(convert(source, music() + "a.mp3").ok());
        EXPECT_EQ(tempFiles(), QStringList());
        m_converter->OverwriteNone = false;
    }
    EXPECT_EQ(ReadAll(music() + "a.mp3"), QByteArray("old"));
}

// A reason never carries a terminal's control sequences nor breaks its line: colour codes
// from a tool's complaint go, and control characters of a file name are made visible.
TEST_F(FileConverterTest, ReasonsArePlainText)
{
    const QString source = music() + "a.wav";
    ASSERT_TRUE(MakeSoundFile(source));
    m_tools.replace("lame", "fails-with-colours.sh");
    EXPECT_EQ(convert(source, music() + "a.mp3").reason, "lame exited with code 1: error: bad input");

    m_tools.restore("lame");
    const QString target = music() + "b\x1b[31m\n.mp3";
    ASSERT_TRUE(WriteAll(target, "old"));
    EXPECT_EQ(convert(source, target).reason, music() + "b\\x1b[31m\\n.mp3 exists");
}
