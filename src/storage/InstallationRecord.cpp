// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "storage/InstallationRecord.h"

#include "files/FileTools.h"
#include "storage/InitFileStore.h"

#include <QFileInfo>

void WriteInstallationRecord(const QString &programFolder, const QString &commonFolder,
                             const QDateTime &now)
{
    QString folder = commonFolder + QStringLiteral("Pellmore/");
    CreateFolder(folder);
    folder += QStringLiteral("Wavorin/");
    CreateFolder(folder);
    const QString file = folder + QStringLiteral("Installation.ini");

    InitFileStore store(InitFileStore::Mode::Plain);
    // If loading fails the body stays empty, so Version reads empty and a new record is written.
    if (QFileInfo::exists(file)) {
        store.Load(file);
        // Returning here skips Save, which is what leaves a record of this version untouched.
        if (store.ReadString(QStringLiteral("Version"), QString()) == QLatin1String(kVersionText))
            return;
        // Clear is needed because writes append: without it the new entries would follow the old
        // ones, and lookups would keep finding the old values first.
        store.Clear();
    }
    store.WriteString(QStringLiteral("InstallationDirectory"), programFolder);
    store.WriteString(QStringLiteral("LanguageFile"), QStringLiteral("Languages.ini"));
    store.WriteString(QStringLiteral("IniFile"), QStringLiteral("Wavorin.ini"));
    store.WriteString(QStringLiteral("Version"), QLatin1String(kVersionText));
    store.WriteString(QStringLiteral("InstallDate"), now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    store.Save(file);
}
