// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QStringList>

class QString;
class TFrmMain;

/// For the developers' screenshots: once the main window has shown its first document, shows
/// the window named by `window` ("main", "options", "playlist", "about", "converter", "preview"
/// or "status"; empty means the main window), saves a picture of it as a PNG file at path and
/// closes the program. The playlist and the converter are shown holding `playlistFiles`; the
/// preview is the converter's preview of those files' targets, the status window one in the
/// middle of a run.
void ScreenshotWhenShown(TFrmMain *main, const QString &path, const QString &window = QString(),
                         const QStringList &playlistFiles = {});
