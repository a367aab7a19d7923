// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QStringList>

class QString;
class TFrmMain;

/// For the developers' screenshots: once the main window has shown its first document, shows
/// the window named by `window` and saves a picture of it as a PNG file at path, then closes
/// the program. Windows: "main" (also when empty), "options", "converter", "preview" (the
/// converter's targets of its files), "pool", "status" (in the middle of a run), "playlist", "input" (the marker prompt of the document), "message" (the overwrite question
/// with its translated buttons), "about", "recording" (a document recording) and "recordnext"
/// (a Record next series under way; both need a sound card). The playlist and the converter's
/// list hold `files`; "documents" is the main window after opening them as documents, "import"
/// the status window while the first of them is imported.
void ScreenshotWhenShown(TFrmMain *main, const QString &path, const QString &window = QString(),
                         const QStringList &files = {});
