// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// Start-up with settings, path and installation files that hold hostile values or are not files
// at all: the program comes up, in reach and at a sane size, and writes back what it read.
#include "shell/ui/TFrmMain.h"

#include "ModalAnswer.h"
#include "TestFolders.h"
#include "converter/ui/TFrmConvert.h"
#include "converter/ui/TFrmFilePool.h"
#include "dialogs/ui/TFrmOptions.h"
#include "files/ByteText.h"
#include "playlist/ui/TFrmPlayList.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

namespace {
const QByteArray kHead = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<InitFile>\r\n";
const QByteArray kTail = "</InitFile>\r\n";

std::unique_ptr<TFrmMain> startProgram(const TestInstallation &inst)
{
    auto main = std::make_unique<TFrmMain>(inst.programFolder(), QStringList());
    main->show();
    return main;
}

void writeSettings(const TestInstallation &inst, const QByteArray &entries)
{
    QDir().mkpath(inst.storageFolder());
    WriteAll(inst.settingsFile(), kHead + entries + kTail);
}

// Names in a folder as the system has them (the toolkit passes over names that are not UTF-8).
QList<QByteArray> namesIn(const QString &folder)
{
    QList<QByteArray> names;
    if (DIR *dir = ::opendir(QFile::encodeName(folder).constData())) {
        while (struct dirent *entry = ::readdir(dir)) {
            if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0)
                names << QByteArray(entry->d_name);
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool isRegularFile(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isLink(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Every stored placement, larger than any screen or far off all of them, puts its window
// wholly on the available screen at no more than the screen's size.
TEST(HostileSettings, PlacementsComeBackOntoTheScreen)
{
    const char *const placements[] = {
        "100000;100000;100000;100000",
        "2147483647;2147483647;2147483647;2147483647",
        "-2147483648;-2147483648;2147483647;2147483647",
        "-100000;-100000;640;480",
        "99999999999999999999;5;700;500",
    };
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const char *text : placements) {
        TestInstallation inst;
        QByteArray entries;
        for (const char *key : {"WindowPos", "WindowPos_Conv", "WindowPos_FilePool", "WindowPos_PlayList"})
            entries += "  <" + QByteArray(key) + ">" + text + "</" + key + ">\r\n";
        writeSettings(inst, entries);
        auto main = startProgram(inst);
        const QWidget *windows[] = {main.get(), main->FrmConvert(), main->FrmFilePool(), main->FrmPlayList()};
        for (const QWidget *w : windows) {
            const QRect placed(w->pos(), w->size());
            EXPECT_TRUE(screen.contains(placed)) << text << " " << w->objectName().toStdString() << " at "
                                                 << placed.x() << "," << placed.y() << " "
                                                 << placed.width() << "x" << placed.height();
        }
        main->close();
    }
}

// A settings file, "SavePath.ini" or installation record that is a named pipe or a folder counts
// as missing: start-up neither waits for a writer nor reads what one sends.
TEST(HostileSettings, SpecialFilesCountAsMissing)
{
    const QByteArray fromPipeSettings = kHead + "  <AutoSuffix>FromPipe_</AutoSuffix>\r\n" + kTail;
    enum Which { Settings, SavePath, Record };
    for (Which which : {Settings, SavePath, Record}) {
        for (bool pipe : {true, false}) {
            TestInstallation inst;
            QDir().mkpath(inst.storageFolder());
            QDir().mkpath(inst.programFolder() + "Portable");
            QDir().mkpath(inst.commonData() + "Pellmore/Wavorin");
            const QString path = which == Settings ? inst.settingsFile()
                                 : which == SavePath ? inst.programFolder() + "SavePath.ini"
                                                     : inst.installationRecord();
            const QByteArray content = which == Settings ? fromPipeSettings
                                       : which == SavePath ? QByteArray("ApplicationStorage=\"Portable\"\r\n")
                                                           : QByteArray("Version=\"Version 1.750 (12.09.2018)\"\r\n");
            std::unique_ptr<PipeWithWriter> writer;
            if (pipe) {
                writer = std::make_unique<PipeWithWriter>(path, content);
                ASSERT_TRUE(writer->made());
            } else {
                QDir().mkpath(path);
            }
            const char *const names[] = {"settings", "SavePath.ini", "installation record"};
            const std::string what = std::string(names[which]) + (pipe ? " as a pipe" : " as a folder");
            auto main = startProgram(inst);
            EXPECT_EQ(main->FrmOptions()->EdtSuffix->text(), QString("Audio_")) << what;
            // The first start's bit rate, not the one of a file that lacks the entry.
            EXPECT_EQ(main->FrmOptions()->mp3Bitrate(), QString("192")) << what;
            EXPECT_EQ(main->storageFolder(), inst.storageFolder()) << what;
            if (which == Record && pipe) // missing, so written anew in the pipe's place
                EXPECT_TRUE(isRegularFile(inst.installationRecord())) << what;
            main->close();
        }
    }
}

// A project folder named in Latin-1 keeps its name: start-up creates that folder (no other),
// and the settings file gets back exactly the bytes it held.
TEST(HostileSettings, Latin1ProjectFolderSurvives)
{
    TestInstallation inst;
    const QByteArray project = QFile::encodeName(inst.root()) + "Aufnahmen M\xFCller/";
    writeSettings(inst, "  <ProjectDir>" + project + "</ProjectDir>\r\n  <ID3Artist>Caf\xE9</ID3Artist>\r\n");
    QList<QByteArray> expected = namesIn(inst.root());
    expected << "Aufnahmen M\xFCller";
    std::sort(expected.begin(), expected.end());
    auto main = startProgram(inst);
    struct stat st {};
    EXPECT_EQ(::stat(project.constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(namesIn(inst.root()), expected);
    EXPECT_EQ(main->projectFolder(), TextFromBytes(project));
    main->close();
    const QByteArray settings = ReadAll(inst.settingsFile());
    EXPECT_TRUE(settings.contains("  <ProjectDir>" + project + "</ProjectDir>\r\n"));
    EXPECT_TRUE(settings.contains("  <ID3Artist>Caf\xE9</ID3Artist>\r\n"));
    EXPECT_FALSE(settings.contains("\xEF\xBF\xBD"));
    // The toolkit's clean-up of the temporary folder passes over names it cannot decode.
    ::rmdir(project.constData());
}

// Texts that hold the entries of other settings come back as the same texts at the next start
// and set nothing else.
TEST(HostileSettings, ValuesSetNoOtherEntry)
{
    TestInstallation inst;
    const QString artist = "A<CustBackgroundImage>b.jpg</CustBackgroundImage>";
    const QString recent = "/music/<Recent1>/evil.wav</Recent1>.wav";
    {
        auto main = startProgram(inst);
        main->FrmOptions()->EdtArtist->setText(artist);
        main->FrmOptions()->EdtAlbum->setText("x</ID3Album>  <CustBackgroundImage>c.jpg</CustBackgroundImage>");
        main->AddRecentFile(recent, true);
        main->close();
    }
    auto main = startProgram(inst);
    EXPECT_EQ(main->FrmOptions()->EdtArtist->text(), artist);
    EXPECT_EQ(main->FrmOptions()->EdtAlbum->text(), QString("x"));
    EXPECT_EQ(main->customBackground(), QString());
    EXPECT_EQ(main->RecentFiles(), QStringList({recent}));
    main->close();
}

// A settings file that is a symbolic link stays one; the file it leads to gets the settings.
TEST(HostileSettings, LinkedSettingsFileStaysLinked)
{
    TestInstallation inst;
    QDir().mkpath(inst.storageFolder());
    QDir().mkpath(inst.root() + "dotfiles");
    const QString real = inst.root() + "dotfiles/Wavorin.ini";
    WriteAll(real, kHead + "  <AutoSuffix>Linked_</AutoSuffix>\r\n" + kTail);
    ASSERT_TRUE(QFile::link(real, inst.settingsFile()));
    auto main = startProgram(inst);
    EXPECT_EQ(main->FrmOptions()->EdtSuffix->text(), QString("Linked_"));
    main->FrmOptions()->EdtSuffix->setText("Changed_");
    main->close();
    EXPECT_TRUE(isLink(inst.settingsFile()));
    EXPECT_TRUE(ReadAll(real).contains("<AutoSuffix>Changed_</AutoSuffix>"));
}

// A run writes nothing outside its storage folder: the file dialogs' own state (last folder,
// history) stays with the program's settings rather than in ~/.config.
TEST(HostileSettings, NothingWrittenOutsideStorage)
{
    QTemporaryDir temp;
    const QString home = temp.path() + "/home/";
    QDir().mkpath(home);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        env.remove(name);
    env.insert("HOME", home);
    env.insert("WAVORIN_COMMON_DATA_DIR", temp.path() + "/common");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // The program closes itself, the usual way, once the picture is taken.
    env.insert("WAVORIN_SCREENSHOT", temp.path() + "/shot.png");
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(WAVORIN_EXECUTABLE, {});
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitCode(), 0);
    const QString storage = home + ".local/share/Pellmore/Wavorin/";
    ASSERT_TRUE(QFile::exists(storage + "Wavorin.ini"));
    QDirIterator it(home, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        EXPECT_TRUE(file.startsWith(storage)) << file.toStdString();
    }
}
}
