// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <vector>

/// What an interface text is put on.
enum class TextTarget {
    Caption,       ///< caption of the control named by `control`
    Hint,          ///< tool tip of that control
    ColumnTitle,   ///< title of the `column`-th visible column of the list view `control`
    WindowCaption, ///< the window's own caption, after `prefix`
    Kept           ///< no control: the window keeps the text for its code
};

/// One row of the table of interface texts.
struct InterfaceText
{
    const char *section; ///< window section: "FrmMain", "FrmChild", "FrmOpt", …
    const char *key;     ///< language key, e.g. "FrmMain.MenFile"; a key may have several rows
    const char *english; ///< the text when the language has none
    TextTarget target;
    const char *control = ""; ///< object name of the control, or of the list view
    int column = -1;          ///< visible column of a column title, counted from 0
    const char *prefix = "";  ///< put before a window caption
};

/// Every interface text of every window, each window's rows in the order it looks them up.
const std::vector<InterfaceText> &InterfaceTextTable();

/// The distinct keys of the table in table order.
std::vector<QString> InterfaceTextKeys();

/// The English text of a key; empty for a key the table does not hold.
QString EnglishText(const QString &key);

/// A text lookup: the language's text of key, or defaultText.
using TextLookup = std::function<QString(const QString &key, const QString &defaultText)>;

/// Texts a window keeps for its code (messages, prompts), by language key. A key the window has
/// not looked up yet gives an empty text.
using KeptTexts = QHash<QString, QString>;
