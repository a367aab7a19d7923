// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// The whole program in a throw-away installation, its main window shown, for tests of the
// dialogs that the main window opens.
#pragma once

#include "DesktopDouble.h"
#include "TestFolders.h"
#include "shell/ui/TFrmMain.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <memory>

struct ProgramUnderTest
{
    /// language: the default of the language list ("" for none, so English); settings: the
    /// elements of a settings file to start with (none: a first start).
    explicit ProgramUnderTest(const QByteArray &language = "English", const QByteArray &settings = QByteArray())
    {
        if (!settings.isEmpty()) {
            QDir().mkpath(inst.storageFolder());
            WriteAll(inst.settingsFile(), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<InitFile>\r\n"
                                              + settings + "</InitFile>\r\n");
        }
        const QString list = inst.programFolder() + "Languages.ini";
        QByteArray text = ReadAll(QStringLiteral(WAVORIN_PROGRAM_DIR) + "Languages.ini");
        QFile::remove(list);
        if (!language.isEmpty()) {
            text.replace("LanguageDefault=\"English\"", "LanguageDefault=\"" + language + "\"");
            WriteAll(list, text);
        }
        start();
    }
    ~ProgramUnderTest()
    {
        if (main)
            main->close();
    }

    void start()
    {
        main = std::make_unique<TFrmMain>(inst.programFolder(), QStringList());
        auto watched = std::make_unique<DesktopDouble>();
        desktop = watched.get();
        main->setDesktop(std::move(watched));
        main->show();
    }
    /// Closes the program as the user does; its settings are written.
    void stop()
    {
        main->close();
        main.reset();
        desktop = nullptr;
    }

    TestInstallation inst;
    std::unique_ptr<TFrmMain> main;
    DesktopDouble *desktop = nullptr;
};
