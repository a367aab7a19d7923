// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QString>
#include <QUrl>

/// The help page for the language in use: programFolder + "Wavorin_" + the language label of
/// languageFile + ".html" when that file exists, otherwise programFolder +
/// "Wavorin_English.html" (also when no language file is in use). programFolder ends in "/".
QString HelpFilePath(const QString &programFolder, const QString &languageFile);

/// The page that tells whether a newer version exists. It is made of constants only: it always
/// asks in English for this program's version, whatever the user chose or typed anywhere.
QUrl UpdateCheckAddress();
