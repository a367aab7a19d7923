// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QStringList>

class QString;
class TFrmMain;

/// For the developers' screenshots: once the main window has shown its first document, shows
/// the window named by `window` ("main", "options", "playlist" or "about"; empty means the main
/// window), saves a picture of it as a PNG file at path and closes the program. The playlist
/// is shown holding `playlistFiles`. "documents" is the main window after opening those files as
/// documents; "import" is the status window while the first of them is imported.
void ScreenshotWhenShown(TFrmMain *main, const QString &path, const QString &window = QString(),
                         const QStringList &playlistFiles = {});
