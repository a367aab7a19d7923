// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

class QString;
class TFrmMain;

/// For the developers' screenshots: once the main window has shown its first document, saves
/// a picture of it as a PNG file at path and closes the program.
void ScreenshotWhenShown(TFrmMain *main, const QString &path);
