// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QString>
#include <QStringList>

class QUrl;

/// What the program hands to the desktop: files, folders and web or mail addresses to open
/// with the user's own programs, and programs to start on their own. The program never looks
/// at what the desktop makes of it. Lives in the user-interface thread.
class Desktop
{
public:
    virtual ~Desktop() = default;

    /// Opens a file, a folder or an address with the program the desktop chooses for it.
    /// False when nothing could be started for it.
    virtual bool openUrl(const QUrl &url) = 0;
    /// Starts a program with an argument list, not waiting for it and not as its parent.
    /// False when it could not be started (not installed, for example).
    virtual bool startDetached(const QString &program, const QStringList &arguments) = 0;
};

/// The desktop of the running session: xdg-open through the toolkit, and detached processes.
class SystemDesktop : public Desktop
{
public:
    bool openUrl(const QUrl &url) override;
    bool startDetached(const QString &program, const QStringList &arguments) override;
};
