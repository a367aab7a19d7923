// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include "presentation/ui/AppContext.h"

class QMessageBox;
class QWidget;

/// The program's message dialog: the toolkit's message box with buttons named as the program
/// knows them ("Yes", "NoToAll", …), their captions and the title in the language in use, and
/// the close box answering Cancel.
namespace MessageDialogs {
/// Shows the dialog modally over parent and returns the number of the button pressed;
/// DialogAnswer::Cancel when it is closed without an answer. A reason, when given, is shown
/// below the text.
int Show(QWidget *parent, const MainKeptTexts &texts, const QString &text, DialogKind kind,
         unsigned buttons, const QString &reason = QString());
/// Puts the kept language texts on a message dialog the toolkit has built.
void Translate(QMessageBox *dialog, const MainKeptTexts &texts, DialogKind kind);
}
