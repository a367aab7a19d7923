// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include "TestFolders.h"
#include "presentation/InterfaceTexts.h"
#include "shell/ui/TFrmMain.h"
#include "storage/InitFileStore.h"

#include <QDir>
#include <QFile>

#include <memory>

// A test installation whose language list names language as the default ("" removes the list).
struct Program
{
    explicit Program(const QByteArray &language, const QByteArray &settings = QByteArray())
    {
        // When settings are given, they are wrapped in the InitFile XML layout and written before
        // the main window is built below, so it starts with them.
        if (!settings.isEmpty()) {
            QDir().mkpath(inst.storageFolder());
            WriteAll(inst.settingsFile(), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<InitFile>\r\n"
                                              + settings + "</InitFile>\r\n");
        }
        const QString list = inst.programFolder() + "Languages.ini";
        // The list is removed first, so an empty language leaves the installation with no list at
        // all.
        QFile::remove(list);
        if (!language.isEmpty()) {
            QByteArray text = ReadAll(QStringLiteral(WAVORIN_PROGRAM_DIR) + "Languages.ini");
            // Only the default line of the shipped list changes; if that exact text is absent, the
            // copy keeps the shipped default.
            text.replace("LanguageDefault=\"English\"", "LanguageDefault=\"" + language + "\"");
            WriteAll(list, text);
        }
        main = std::make_unique<TFrmMain>(inst.programFolder(), QStringList());
        main->show();
    }
    ~Program() { main->close(); }

    // The text a language gives a key, or its English default.
    QString expected(const QString &key)
    {
        // The store is made on the first call and the language file is read only once; with no
        // current file the store stays empty and every key gives its English text.
        if (!language)
            language = std::make_unique<InitFileStore>(InitFileStore::Mode::Plain);
        if (!main->currentLanguageFile().isEmpty() && !loaded) {
            language->Load(main->currentLanguageFile());
            loaded = true;
        }
        return language->ReadString(key, EnglishText(key));
    }

    TestInstallation inst;
    std::unique_ptr<TFrmMain> main;
    std::unique_ptr<InitFileStore> language;
    bool loaded = false;
};

