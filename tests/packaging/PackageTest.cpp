// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// The installed program and the Debian package: the desktop files pass the freedesktop
// validators, "cmake --install" lays out a program folder that runs from the prefix's bin/,
// and the .deb holds the same tree with the packages the program needs.
#include "TestFolders.h"
#include "files/TypeLists.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include <unistd.h>

namespace {
const QString appId = QStringLiteral("example.pellmore.wavorin");

struct ToolRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

ToolRun RunProgram(const QString &program, const QStringList &arguments,
               const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(),
               const QString &workingFolder = QString(), int timeoutMs = 60000)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setStandardInputFile(QProcess::nullDevice());
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    ToolRun run;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        run.err = QStringLiteral("timed out: ") + program;
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QString Source(const QString &name)
{
    return QStringLiteral(WAVORIN_PACKAGING_DIR) + name;
}

/// "Key=value" lines of the desktop entry's main group.
QMap<QString, QString> DesktopEntry(const QString &path)
{
    QMap<QString, QString> entry;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return entry;
    QTextStream in(&file);
    bool inGroup = false;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QLatin1Char('[')))
            inGroup = line == QLatin1String("[Desktop Entry]");
        else if (inGroup && line.contains(QLatin1Char('=')) && !line.startsWith(QLatin1Char('#')))
            entry.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
    }
    return entry;
}

/// The text of a symbolic link as it is stored, relative or not.
QString LinkText(const QString &path)
{
    char buffer[4096];
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), buffer, sizeof buffer);
    return length < 0 ? QString() : QFile::decodeName(QByteArray(buffer, int(length)));
}

/// Every file, link and folder below root, keyed by its path relative to root. Links are
/// described by their target, files by their bytes, so equal maps mean equal trees.
QMap<QString, QByteArray> Tree(const QString &root)
{
    QMap<QString, QByteArray> tree;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        const QString relative = QDir(root).relativeFilePath(path);
        if (info.isSymLink())
            tree.insert(relative, "link -> " + QFile::encodeName(LinkText(path)));
        else if (info.isDir())
            tree.insert(relative, "folder");
        else
            tree.insert(relative, (info.isExecutable() ? "program " : "file ") + ReadAll(path));
    }
    return tree;
}

/// What differs between two trees, one line per path, for the failure message.
std::string TreeDifference(const QMap<QString, QByteArray> &expected,
                           const QMap<QString, QByteArray> &actual)
{
    std::string text;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        if (!actual.contains(it.key()))
            text += "missing: " + it.key().toStdString() + "\n";
        else if (actual.value(it.key()) != it.value())
            text += "differs: " + it.key().toStdString() + "\n";
    }
    for (auto it = actual.cbegin(); it != actual.cend(); ++it) {
        if (!expected.contains(it.key()))
            text += "extra: " + it.key().toStdString() + "\n";
    }
    return text;
}

/// Installs the build into a fresh prefix, as a user or a packager would.
class PackageInstall : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const ToolRun run = RunProgram(QStringLiteral(WAVORIN_CMAKE),
                                   {"--install", WAVORIN_BUILD_DIR, "--prefix", prefix()});
        ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    }

    QString prefix() const { return m_dir.path() + QStringLiteral("/prefix"); }
    QString programFolder() const { return prefix() + QStringLiteral("/lib/wavorin/"); }
    QString launcher() const { return prefix() + QStringLiteral("/bin/wavorin"); }
    QString work() const
    {
        const QString folder = m_dir.path() + QStringLiteral("/work/");
        QDir().mkpath(folder);
        return folder;
    }

    /// An environment with no display and fresh data folders, so the run touches nothing of
    /// the user's; PATH leads nowhere, so the tools can only come from the program folder.
    QProcessEnvironment isolated() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.insert("PATH", m_dir.path() + QStringLiteral("/nothing"));
        env.insert("HOME", work());
        QDir().mkpath(work() + QStringLiteral("user"));
        QDir().mkpath(work() + QStringLiteral("common"));
        env.insert("XDG_DATA_HOME", work() + QStringLiteral("user"));
        env.insert("WAVORIN_COMMON_DATA_DIR", work() + QStringLiteral("common/"));
        return env;
    }

    QTemporaryDir m_dir;
};
} // namespace

TEST(PackageFiles, DesktopEntryPassesTheValidator)
{
    const ToolRun run = RunProgram("desktop-file-validate", {Source("wavorin.desktop")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Hints and warnings do not change the exit status, so any output counts as a fault.
    EXPECT_EQ(run.out + run.err, QString());
}

// A file manager offers the program for a file by the file's media type: every audio type that
// the shared MIME database gives an extension of the open dialog must be in the entry.
TEST(PackageFiles, DesktopEntryOffersEveryAudioTypeTheOpenDialogOpens)
{
    const QStringList offered =
        DesktopEntry(Source("wavorin.desktop")).value("MimeType").split(';', Qt::SkipEmptyParts);
    QStringList patterns;
    SplitTypeList(patterns, OpenTypeList);
    patterns.removeFirst();
    QFile globs("/usr/share/mime/globs2");
    ASSERT_TRUE(globs.open(QIODevice::ReadOnly | QIODevice::Text));
    // An .ogg file is imported through oggdec, which reads Vorbis only.
    const QStringList unreadable = {"audio/x-flac+ogg", "audio/x-speex+ogg"};
    QStringList missing;
    QSet<QString> matchedPatterns;
    // Lines are "weight:type:glob[:flags]".
    while (!globs.atEnd()) {
        const QStringList fields = QString::fromUtf8(globs.readLine()).trimmed().split(':');
        if (fields.size() < 3 || !fields.at(1).startsWith(QLatin1String("audio/")))
            continue;
        for (const QString &pattern : patterns) {
            if (fields.at(2) != pattern.toLower())
                continue;
            matchedPatterns.insert(pattern);
            if (!offered.contains(fields.at(1)) && !unreadable.contains(fields.at(1)))
                missing << fields.at(1) + QStringLiteral(" (") + pattern + QLatin1Char(')');
        }
    }
    EXPECT_EQ(missing, QStringList());
    // The database must have been read at all, or the check above proves nothing.
    EXPECT_TRUE(matchedPatterns.contains("*.WAV") && matchedPatterns.contains("*.MP3"));
}

TEST(PackageFiles, MetainfoPassesTheValidator)
{
    const ToolRun run =
        RunProgram("appstreamcli", {"validate", "--no-net", Source(appId + ".metainfo.xml")});
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
}

// The installed program folder is the build's program folder, file for file and link for link,
// and the prefix's bin/wavorin reaches it by a link that survives moving the prefix.
TEST_F(PackageInstall, HoldsTheBuiltProgramFolder)
{
    const QMap<QString, QByteArray> built = Tree(QStringLiteral(WAVORIN_PROGRAM_DIR));
    const QMap<QString, QByteArray> installed = Tree(programFolder());
    EXPECT_EQ(built, installed) << TreeDifference(built, installed);
    // The check above compares with the build, so make sure the build had what it takes.
    for (const char *needed : {"wavorin", "bin/main.wav", "bin/lame", "bin/ffmpeg", "bin/oggenc",
                               "bin/oggdec", "Languages.ini", "Themes/StyleStandard.wvthm",
                               "Images/Wavorin.png", "License.txt", "ReadMe.txt"})
        EXPECT_TRUE(installed.contains(needed)) << needed;
    for (const char *tool : {"lame", "ffmpeg", "oggenc", "oggdec"}) {
        const QFileInfo link(programFolder() + "bin/" + tool);
        EXPECT_TRUE(LinkText(link.filePath()).startsWith('/')) << tool;
        EXPECT_TRUE(link.isExecutable()) << tool;
    }
    const QFileInfo launcherLink(launcher());
    EXPECT_TRUE(launcherLink.isSymLink());
    EXPECT_EQ(LinkText(launcher()), QStringLiteral("../lib/wavorin/wavorin"));
    EXPECT_TRUE(launcherLink.isExecutable());
}

// The desktop entry starts the installed program and names an icon the theme holds at every
// size, and the installed tree passes AppStream's check of entry, record and icons together.
TEST_F(PackageInstall, IntegratesWithTheDesktop)
{
    const QString desktopFile = prefix() + "/share/applications/wavorin.desktop";
    const QMap<QString, QString> entry = DesktopEntry(desktopFile);
    ASSERT_FALSE(entry.isEmpty()) << desktopFile.toStdString();
    const QString exec = entry.value("Exec").section(' ', 0, 0);
    EXPECT_TRUE(QFileInfo(prefix() + "/bin/" + exec).isExecutable()) << exec.toStdString();
    EXPECT_TRUE(entry.value("Exec").endsWith(" %F"));

    const QString icons = prefix() + "/share/icons/hicolor/";
    const QString icon = entry.value("Icon");
    EXPECT_TRUE(QFileInfo(icons + "scalable/apps/" + icon + ".svg").isFile());
    for (int size : {48, 128, 256}) {
        const QImage png(icons + QStringLiteral("%1x%1/apps/").arg(size) + icon + ".png");
        EXPECT_EQ(png.size(), QSize(size, size)) << size;
    }

    EXPECT_TRUE(QFileInfo(prefix() + "/share/metainfo/" + appId + ".metainfo.xml").isFile());
    const ToolRun run = RunProgram("appstreamcli", {"validate-tree", "--no-net", prefix()});
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
}

// Started through the prefix's link with no display, the converter finds the tools in the
// installed program folder: with PATH leading nowhere there is no other place to find them.
TEST_F(PackageInstall, ConvertsFromTheCommandLine)
{
    // Half a second of a quiet tone in the template's format: the template alone holds no sound.
    const QString wav = work() + "tone.wav";
    {
        QByteArray samples;
        for (int i = 0; i < 22050; ++i) {
            const qint16 v = qint16(8000 * std::sin(i * 2 * M_PI * 440 / 44100));
            for (int channel = 0; channel < 2; ++channel)
                samples.append(reinterpret_cast<const char *>(&v), 2);
        }
        QByteArray wave = ReadAll(programFolder() + "bin/main.wav").left(44);
        ASSERT_EQ(wave.size(), 44);
        const quint32 dataBytes = quint32(samples.size());
        const quint32 riffBytes = 36 + dataBytes;
        std::memcpy(wave.data() + 4, &riffBytes, 4);
        std::memcpy(wave.data() + 40, &dataBytes, 4);
        ASSERT_TRUE(WriteAll(wav, wave + samples));
    }
    const ToolRun run = RunProgram(launcher(), {"--convert", "--format", "MP3", wav}, isolated(), work());
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out,
              QString("OK %1 -> %2\n1 converted, 0 failed\n").arg(wav, work() + "tone.mp3"));
    EXPECT_TRUE(QFileInfo(work() + "tone.mp3").size() > 0);
}

// The window program started through the link comes up (the tool check passes, so it found
// bin/ of the real program folder), takes its picture and ends; the installation record names
// the folder the executable really lies in.
TEST_F(PackageInstall, StartsFromTheLinkInBin)
{
    QProcessEnvironment env = isolated();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("WAVORIN_SCREENSHOT", work() + "shown.png");
    // A failed tool check would leave its message box open for good.
    const ToolRun run = RunProgram(launcher(), {}, env, work(), 30000);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_FALSE(QImage(work() + "shown.png").isNull());
    const QByteArray record = ReadAll(work() + "common/Pellmore/Wavorin/Installation.ini");
    EXPECT_TRUE(record.startsWith("InstallationDirectory=\"" + QFile::encodeName(programFolder())
                                  + "\"\r\n"))
        << record.toStdString();
    EXPECT_TRUE(QFileInfo(work() + "user/Pellmore/Wavorin/Wavorin.ini").isFile());
}

// The .deb built by CPack holds the installed tree under /usr and depends on the packages of
// the libraries and tools the program uses; it needs no sound server's utilities.
TEST_F(PackageInstall, DebianPackageHoldsTheSameTree)
{
    const QString out = m_dir.path() + "/deb";
    const ToolRun cpack = RunProgram(QStringLiteral(WAVORIN_CPACK),
                                 {"-G", "DEB", "-B", out, "--config",
                                  QStringLiteral(WAVORIN_BUILD_DIR) + "CPackConfig.cmake"});
    ASSERT_EQ(cpack.exitCode, 0) << cpack.out.toStdString() << cpack.err.toStdString();
    const QStringList debs = QDir(out).entryList({"wavorin_*.deb"}, QDir::Files);
    ASSERT_EQ(debs.size(), 1);
    const QString deb = out + "/" + debs.first();

    // Lines of "dpkg-deb -c" are "mode owner size date time ./path[ -> target]".
    const ToolRun contents = RunProgram("dpkg-deb", {"-c", deb});
    ASSERT_EQ(contents.exitCode, 0) << contents.err.toStdString();
    QMap<QString, QString> packaged;
    for (const QString &line : contents.out.split('\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(' ', Qt::SkipEmptyParts);
        ASSERT_GE(fields.size(), 6) << line.toStdString();
        if (fields.at(0).startsWith('d'))
            continue;
        QString path = fields.at(5);
        ASSERT_TRUE(path.startsWith("./usr/")) << line.toStdString();
        path = path.mid(int(std::strlen("./usr/")));
        packaged.insert(path, fields.size() > 7 ? fields.at(7) : QString());
    }
    QMap<QString, QString> installed;
    const QMap<QString, QByteArray> tree = Tree(prefix());
    for (auto it = tree.cbegin(); it != tree.cend(); ++it) {
        if (it.value() == "folder")
            continue;
        installed.insert(it.key(), it.value().startsWith("link -> ")
                                       ? QString::fromUtf8(it.value().mid(8))
                                       : QString());
    }
    EXPECT_EQ(packaged, installed);

    const ToolRun fields = RunProgram("dpkg-deb", {"-f", deb, "Package", "Version", "Architecture"});
    const QString architecture = RunProgram("dpkg", {"--print-architecture"}).out;
    EXPECT_EQ(fields.out, "Package: wavorin\nVersion: 1.750\nArchitecture: " + architecture);
    const ToolRun depends = RunProgram("dpkg-deb", {"-f", deb, "Depends"});
    QStringList packages;
    for (const QString &dependency : depends.out.split(',', Qt::SkipEmptyParts))
        packages << dependency.trimmed().section(' ', 0, 0);
    for (const char *needed : {"libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6multimedia6",
                               "libsndfile1", "libjpeg62-turbo", "lame", "ffmpeg", "vorbis-tools"})
        EXPECT_TRUE(packages.contains(needed)) << needed << " in " << depends.out.toStdString();
    EXPECT_FALSE(packages.contains("pulseaudio-utils"));
}
