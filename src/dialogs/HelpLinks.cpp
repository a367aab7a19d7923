// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "dialogs/HelpLinks.h"

#include "presentation/LanguageCatalogue.h"
#include "storage/InstallationRecord.h"

#include <QFileInfo>

namespace {
const char *const kUpdateHost = "www.pellmore.example";
const char *const kUpdatePath = "/pages/c_wavorin.php";
}

QString HelpFilePath(const QString &programFolder, const QString &languageFile)
{
    const QString page = programFolder + QStringLiteral("Wavorin_") + HelpLanguageLabel(languageFile)
                         + QStringLiteral(".html");
    if (QFileInfo(page).isFile())
        return page;
    return programFolder + QStringLiteral("Wavorin_English.html");
}

QUrl UpdateCheckAddress()
{
    // Set part by part, so no text can end up in another part of the address than its own.
    QUrl address;
    address.setScheme(QStringLiteral("https"));
    address.setHost(QLatin1String(kUpdateHost));
    address.setPath(QLatin1String(kUpdatePath));
    address.setQuery(QStringLiteral("lang=ENG&progvers=") + QLatin1String(kVersionNumber));
    return address;
}
