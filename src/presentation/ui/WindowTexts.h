// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include "presentation/FontSettings.h"
#include "presentation/InterfaceTexts.h"

class QObject;
class QString;
class QWidget;

/// The control of a window with the given object name. The search stops at other windows
/// inside it (dialogs, document windows), so a window never reaches into another one; menus are
/// searched, since they belong to their window.
QObject *FindControl(QWidget *window, const QString &name);

/// Puts a window's section of the interface texts on it: captions of buttons, check boxes,
/// labels, menus and menu items, hints as tool tips, column titles of list views and the window
/// caption, each text from lookup with its English default. Controls the window does not have
/// are passed over. Returns the kept texts of the section.
KeptTexts ApplyWindowTexts(QWidget *window, const QString &section, const TextLookup &lookup);

/// A window's font as the settings describe fonts, its height in pixels at dpi; the character
/// set is the one last copied into the window (1 when none was).
FontSpec WindowFontSpec(const QWidget *window, int dpi);

/// Copies the shared font into a window when its name, character set or point size differs
/// (name, character set, pitch and point size are copied), with the extra rules of the document
/// window's percent label, the options window's font button and the about box. dpi is the
/// screen's pixels per inch that turns heights into point sizes.
void ApplyWindowFont(QWidget *window, const FontSpec &font, int dpi);
