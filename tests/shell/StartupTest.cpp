// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "shell/ui/TFrmMain.h"

#include "ModalAnswer.h"
#include "TestFolders.h"
#include "audio/ui/TFrmAudio.h"
#include "converter/ui/TFrmConvert.h"
#include "converter/ui/TFrmFilePool.h"
#include "dialogs/ui/TFrmOptions.h"
#include "storage/InitFileStore.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QCoreApplication>
#include <QTabBar>
#include <QToolButton>
#include <QSpinBox>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>

namespace {
std::unique_ptr<TFrmMain> startProgram(const TestInstallation &inst, const QStringList &args = {})
{
    auto main = std::make_unique<TFrmMain>(inst.programFolder(), args);
    main->show();
    return main;
}

QStringList entryKeys(const QByteArray &file)
{
    QStringList keys;
    for (const QByteArray &line : file.split('\n')) {
        if (line.startsWith("  <"))
            keys << QString::fromUtf8(line.mid(3, line.indexOf('>') - 3));
    }
    return keys;
}

// A first start creates the storage folders and the installation record; Ctrl+Q writes
// every settings entry in order.
TEST(Startup, FirstStartAndShutdown)
{
    TestInstallation inst;
    auto main = startProgram(inst);
    EXPECT_TRUE(QFileInfo(inst.storageFolder() + "Recording").isDir());
    EXPECT_TRUE(QFileInfo(inst.storageFolder() + "Temp_Files").isDir());
    const QByteArray record = ReadAll(inst.installationRecord());
    EXPECT_TRUE(record.startsWith("InstallationDirectory=\"" + inst.programFolder().toUtf8() + "\"\r\n"));
    EXPECT_EQ(record.count("\r\n"), 5);
    EXPECT_EQ(main->documentWindows().size(), 1);
    EXPECT_EQ(main->PgcWindows->count(), 1);
    // A maximized document adds its name to the frame's title, as MDI frames do.
    EXPECT_TRUE(main->windowTitle().startsWith("Pellmore Wavorin"));
    EXPECT_EQ(main->FrmOptions()->EdtProjectDir->text(), inst.storageFolder() + "Recording/");

    main->ActExit->trigger();
    EXPECT_FALSE(main->isVisible());
    const QByteArray settings = ReadAll(inst.settingsFile());
    EXPECT_TRUE(settings.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<InitFile>\r\n"));
    EXPECT_TRUE(settings.endsWith("</InitFile>\r\n"));
    EXPECT_EQ(settings.count('\n'), settings.count("\r\n"));
    const QStringList expected = {
        "ProjectDir", "AutoSuffix", "AutoClose", "AutoMP3", "UseMilliseconds", "DisplayTheme",
        "RecordLimit", "AutoNext", "UseFilePool", "RecordTime", "MP3Bitrate", "AutoPlayback",
        "DeleteTempFiles", "ID3Artist", "ID3Album", "ID3Year", "ConvID3Year", "ConvID3Artist",
        "ConvID3Album", "ConvMP3Bitrate", "ConvFormat", "OpenConverter", "ConverterAutoClose",
        "StartPos", "EndPos", "CustBackgroundImage", "WindowPos", "WindowPos_Conv",
        "WindowPos_FilePool", "WindowPos_PlayList", "UseBuildInFont", "UseFontSettings",
        "UseFontHeight", "FontDefName", "FontDefColor", "FontDefHeight", "FontDefSize",
        "FontDefPitch", "FontDefCharset", "ConvParallel"};
    EXPECT_EQ(entryKeys(settings), expected);
    // Parallel conversions: one per core, until the user says otherwise.
    EXPECT_TRUE(settings.contains(QString("  <ConvParallel>%1</ConvParallel>\r\n").arg(QThread::idealThreadCount()).toUtf8()));
    EXPECT_TRUE(settings.contains("  <MP3Bitrate>192</MP3Bitrate>\r\n"));
    EXPECT_TRUE(settings.contains("  <ConverterAutoClose>0</ConverterAutoClose>\r\n"));
    EXPECT_TRUE(settings.contains("  <UseFontSettings>1</UseFontSettings>\r\n"));
}

// A second start restores the placements (also "Maximized") and leaves the record alone.
TEST(Startup, SecondStartRestoresPlacements)
{
    TestInstallation inst;
    {
        auto main = startProgram(inst);
        main->FrmConvert()->setWindowState(Qt::WindowMaximized);
        main->FrmFilePool()->move(33, 44);
        main->FrmFilePool()->resize(640, 470);
        main->move(12, 34);
        main->resize(700, 480);
        main->FrmOptions()->EdtArtist->setText("The <Band> & Co");
        main->FrmConvert()->CbbTargetFormat->setCurrentIndex(4);
        main->FrmConvert()->SpnParallel->setValue(3);
        main->close();
    }
    const QByteArray record = ReadAll(inst.installationRecord());
    const QByteArray settings = ReadAll(inst.settingsFile());
    EXPECT_TRUE(settings.contains("  <WindowPos_Conv>Maximized</WindowPos_Conv>\r\n"));
    EXPECT_TRUE(settings.contains("  <WindowPos_FilePool>33;44;640;470</WindowPos_FilePool>\r\n"));

    auto main = startProgram(inst);
    EXPECT_TRUE(main->FrmConvert()->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(main->FrmFilePool()->pos(), QPoint(33, 44));
    EXPECT_EQ(main->FrmFilePool()->size(), QSize(640, 470));
    EXPECT_EQ(main->pos(), QPoint(12, 34));
    EXPECT_EQ(main->size(), QSize(700, 480));
    EXPECT_EQ(main->FrmOptions()->EdtArtist->text(), QString("The <Band> & Co"));
    EXPECT_EQ(main->FrmConvert()->CbbTargetFormat->currentIndex(), 4);
    EXPECT_EQ(main->FrmConvert()->SpnParallel->value(), 3);
    EXPECT_EQ(ReadAll(inst.installationRecord()), record);
    main->close();
    // Nothing changed, so the file is written again byte for byte.
    EXPECT_EQ(ReadAll(inst.settingsFile()), settings);
}

// "-conv" as the first argument, in any letter case, shows the converter, and closing it
// ends the program; as a second argument or a longer word it does nothing.
TEST(Startup, ConverterSwitch)
{
    // Other arguments are files to open: "x" and "-conv" after it are missing files, each
    // reported once.
    const struct { QStringList args; bool shown; int messages; } cases[] = {
        {{"-CONV"}, true, 0}, {{"-conv"}, true, 0}, {{"x", "-conv"}, false, 2}, {{"-convert"}, false, 1},
        {{}, false, 0},
    };
    for (const auto &c : cases) {
        TestInstallation inst;
        // The converter is modal: a person's click on its OK button answers it.
        ModalAnswer answer({"BtnOK", "OK", "OK"});
        auto main = startProgram(inst, c.args);
        EXPECT_EQ(main->openConverterFlag(), c.shown) << c.args.join(' ').toStdString();
        if (c.shown) {
            EXPECT_TRUE(WaitFor([&] { return !main->isVisible(); }));
            ASSERT_EQ(answer.seen().size(), 1);
            EXPECT_EQ(answer.seen()[0].className, QString("TFrmConvert"));
            EXPECT_TRUE(QFile::exists(inst.settingsFile()));
        } else {
            WaitFor([&] { return answer.seen().size() > c.messages; }, 300);
            ASSERT_EQ(answer.seen().size(), c.messages);
            for (int i = 0; i < c.messages; ++i)
                EXPECT_EQ(answer.seen()[i].className, QString("QMessageBox"));
            main->close();
        }
    }
}

// Opened only by the option, the converter closes alone and the program goes on.
TEST(Startup, LaunchConverterOption)
{
    TestInstallation inst;
    QDir().mkpath(inst.storageFolder());
    WriteAll(inst.settingsFile(), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<InitFile>\r\n"
                                  "  <OpenConverter>1</OpenConverter>\r\n</InitFile>\r\n");
    ModalAnswer answer({"BtnOK"});
    auto main = startProgram(inst);
    ASSERT_TRUE(WaitFor([&] { return answer.pending() == 0 && !main->FrmConvert()->isVisible(); }));
    WaitFor([&] { return answer.seen().size() > 1 || !main->isVisible(); }, 100);
    EXPECT_EQ(answer.seen().size(), 1);
    EXPECT_TRUE(main->isVisible());
    main->close();
}

// Any one of the five files missing brings the message; the program ends and the stored
// settings stay byte for byte.
TEST(Startup, MissingToolEndsWithoutTouchingSettings)
{
    for (const char *file : {"bin/main.wav", "bin/lame", "bin/ffmpeg", "bin/oggenc", "bin/oggdec"}) {
        TestInstallation inst({file});
        QDir().mkpath(inst.storageFolder());
        const QByteArray stored = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<InitFile>\r\n"
                                  "  <AutoSuffix>Take_</AutoSuffix>\r\n</InitFile>\r\n";
        WriteAll(inst.settingsFile(), stored);
        ModalAnswer answer({"OK"});
        auto main = startProgram(inst);
        ASSERT_TRUE(WaitFor([&] { return !main->isVisible(); })) << file;
        ASSERT_EQ(answer.seen().size(), 1) << file;
        EXPECT_EQ(answer.seen()[0].text,
                  QString("Installation corrupted: At least one of the converter files is missing. "
                          "Please reinstall or check the 'bin'-folder!"));
        EXPECT_EQ(answer.seen()[0].title, QString()); // before the language is applied
        EXPECT_EQ(ReadAll(inst.settingsFile()), stored) << file;
        EXPECT_TRUE(main->documentWindows().isEmpty());
    }
}

// Help items are hidden when their files are missing.
TEST(Startup, HelpMenuFollowsFiles)
{
    TestInstallation inst({"License.txt", "ReadMe.txt"});
    auto main = startProgram(inst);
    EXPECT_FALSE(main->MenLicense->isVisible());
    EXPECT_FALSE(main->MenReadMe->isVisible());
    EXPECT_FALSE(main->MenCheckUpdate->isVisible());
    main->close();
    TestInstallation full;
    auto other = startProgram(full);
    EXPECT_TRUE(other->MenLicense->isVisible());
    EXPECT_TRUE(other->MenReadMe->isVisible());
    other->close();
}

// "SavePath.ini" naming a folder beside the program moves the storage there; broken forms
// fall back to the per-user folder, which writes the installation record.
TEST(Startup, SavePathIni)
{
    const struct { const char *name; QByteArray content; bool makeFolder; bool used; } cases[] = {
        {"relative folder", "ApplicationStorage=\"Portable\"\r\n", true, true},
        {"missing folder", "ApplicationStorage=\"Portable\"\r\n", false, false},
        {"xml form", "<?xml version=\"1.0\"?>\r\n<InitFile>\r\n  <ApplicationStorage>Portable</ApplicationStorage>\r\n</InitFile>\r\n", true, false},
        {"names a file", "ApplicationStorage=\"ReadMe.txt\"\r\n", false, false},
        {"empty value", "ApplicationStorage=\"\"\r\n", true, false},
        {"empty file", "", true, false},
    };
    for (const auto &c : cases) {
        TestInstallation inst;
        WriteAll(inst.programFolder() + "SavePath.ini", c.content);
        if (c.makeFolder)
            QDir().mkpath(inst.programFolder() + "Portable");
        auto main = startProgram(inst);
        if (c.used) {
            EXPECT_EQ(main->storageFolder(), inst.programFolder() + "Portable/") << c.name;
            EXPECT_FALSE(QFile::exists(inst.installationRecord())) << c.name;
        } else {
            EXPECT_EQ(main->storageFolder(), inst.storageFolder()) << c.name;
            EXPECT_TRUE(QFile::exists(inst.installationRecord())) << c.name;
        }
        main->close();
        EXPECT_TRUE(QFile::exists(main->storageFolder() + "Wavorin.ini")) << c.name;
    }
}

// Broken settings files give the defaults without a message and without a crash.
TEST(Startup, BadSettingsFilesGiveDefaults)
{
    QByteArray binary(4096, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 37) & 0xff);
    const struct { const char *name; QByteArray content; } cases[] = {
        {"empty", QByteArray()},
        {"binary", binary},
        {"truncated", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<InitFile>\r\n  <AutoSuffix>Ta"},
        {"no end tag", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<InitFile>\r\n  <AutoSuffix>Take_</AutoSuffix>\r\n"},
        {"huge value", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<InitFile>\r\n  <ID3Artist>"
                           + QByteArray(5 * 1024 * 1024, 'a') + "</ID3Artist>\r\n</InitFile>\r\n"},
        {"NUL bytes", QByteArray("<?xml version=\"1.0\"?>\r\n<InitFile>\r\n\0\0  <AutoSuffix>X</AutoSuffix>\r\n</InitFile>\r\n", 76)},
        {"bad placement", "<?xml version=\"1.0\"?>\r\n<InitFile>\r\n  <WindowPos>a;b;c</WindowPos>\r\n</InitFile>\r\n"},
    };
    for (const auto &c : cases) {
        TestInstallation inst;
        QDir().mkpath(inst.storageFolder());
        WriteAll(inst.settingsFile(), c.content);
        ModalAnswer answer({"OK"});
        auto main = startProgram(inst);
        QCoreApplication::processEvents();
        EXPECT_TRUE(answer.seen().isEmpty()) << c.name;
        const QString suffix = main->FrmOptions()->EdtSuffix->text();
        EXPECT_TRUE(suffix == "Audio_" || c.content.contains("<AutoSuffix>X<")) << c.name;
        EXPECT_EQ(main->FrmOptions()->EdtProjectDir->text(), inst.storageFolder() + "Recording/") << c.name;
        main->close();
        EXPECT_FALSE(main->isVisible()) << c.name;
    }
}

// A stored number of parallel conversions that is no number, or out of range, gives one per
// core.
TEST(Startup, ParallelConversionsOutOfRange)
{
    for (const char *stored : {"0", "-2", "65", "many", "3"}) {
        TestInstallation inst;
        QDir().mkpath(inst.storageFolder());
        WriteAll(inst.settingsFile(), QByteArray("<?xml version=\"1.0\"?>\r\n<InitFile>\r\n  <ConvParallel>") + stored
                                          + "</ConvParallel>\r\n</InitFile>\r\n");
        auto main = startProgram(inst);
        EXPECT_EQ(main->FrmConvert()->SpnParallel->value(),
                  QByteArray(stored) == "3" ? 3 : QThread::idealThreadCount()) << stored;
        main->close();
    }
}

// A storage folder that cannot be written loses the settings silently.
TEST(Startup, UnwritableStorageFolder)
{
    TestInstallation inst;
    // A file in place of the per-user folder: nothing can be created or written there.
    QDir().mkpath(inst.userData());
    WriteAll(inst.userData() + "Pellmore", "in the way");
    ModalAnswer answer({"OK"});
    auto main = startProgram(inst);
    QCoreApplication::processEvents();
    EXPECT_EQ(main->documentWindows().size(), 1);
    main->close();
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(answer.seen().isEmpty());
}

// Recent lists round-trip through the settings file; target folders that vanished drop out.
TEST(Startup, RecentListsRoundTrip)
{
    TestInstallation inst;
    QDir().mkpath(inst.root() + "out1");
    QDir().mkpath(inst.storageFolder());
    WriteAll(inst.settingsFile(),
             "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<InitFile>\r\n"
             "  <RecentFolder0>" + inst.root().toUtf8() + "gone/</RecentFolder0>\r\n"
             "  <RecentFolder1>" + inst.root().toUtf8() + "out1/</RecentFolder1>\r\n"
             "  <Recent0>/music/a.wav</Recent0>\r\n  <Recent1>/music/b.mp3</Recent1>\r\n</InitFile>\r\n");
    auto main = startProgram(inst);
    EXPECT_EQ(main->RecentFiles(), QStringList({"/music/a.wav", "/music/b.mp3"}));
    EXPECT_EQ(main->FrmConvert()->CbbTargetDir->count(), 1);
    main->close();
    const QByteArray settings = ReadAll(inst.settingsFile());
    EXPECT_TRUE(settings.contains("  <RecentFolder0>" + inst.root().toUtf8() + "out1/</RecentFolder0>\r\n"));
    EXPECT_TRUE(settings.contains("  <Recent0>/music/a.wav</Recent0>\r\n  <Recent1>/music/b.mp3</Recent1>\r\n"));
}
}
