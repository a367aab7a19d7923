// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "presentation/ui/Desktop.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

bool SystemDesktop::openUrl(const QUrl &url)
{
    // Returns the toolkit's answer as it stands, with no check made first.
    return QDesktopServices::openUrl(url);
}

bool SystemDesktop::startDetached(const QString &program, const QStringList &arguments)
{
    // The process is started without a parent, and its process id is not asked for.
    return QProcess::startDetached(program, arguments);
}
