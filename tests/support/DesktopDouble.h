// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// Stands in for the desktop session, which tests cannot have: no browser, mail program, file
// manager or mixer is started; what the program hands over is written down instead.
#pragma once

#include "presentation/ui/Desktop.h"

#include <QList>
#include <QStringList>
#include <QUrl>

class DesktopDouble : public Desktop
{
public:
    struct Start
    {
        QString program;
        QStringList arguments;
    };

    bool openUrl(const QUrl &url) override
    {
        opened << url;
        return true;
    }
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        started << Start{program, arguments};
        return startsSucceed;
    }

    QList<QUrl> opened;
    QList<Start> started;
    /// What startDetached answers: false plays a program that is not installed.
    bool startsSucceed = true;
};
