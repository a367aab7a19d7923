// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QString>

class InitFileStore;

/// Language files larger than this are not read: a real one holds a few kilobytes, and every
/// lookup searches the whole text.
constexpr qint64 kMaxLanguageFileBytes = 1024 * 1024;

/// The names of the shortcut keys in the chosen language.
struct ShortcutNames
{
    QString shift = QStringLiteral("Shift");
    QString ctrl = QStringLiteral("Ctrl");
    QString alt = QStringLiteral("Alt");
    QString del = QStringLiteral("Del");
    QString ins = QStringLiteral("Ins");
    QString f = QStringLiteral("F");
};

/// Chooses a language file through programFolder + "Languages.ini": the language called name,
/// or the one "LanguageDefault" names when name is empty. Returns the full path of the file,
/// or empty when the list is missing or names no such language. The list's pairs are read in
/// order; the first pair with an empty name or file ends the search.
QString FindLanguageFile(const QString &programFolder, const QString &name);

/// Loads a language file into store. Returns the path when it names a file (the current
/// language file, even when it turns out empty, unreadable or larger than
/// kMaxLanguageFileBytes, in which cases store stays as it was), otherwise empty. A file that
/// is not UTF-8 is read as Latin-1.
QString LoadLanguageFile(InitFileStore &store, const QString &path);

/// The text appended to a menu caption to show its keys: a TAB, then the modifier names each
/// followed by "+" in the order Ctrl, Shift, Alt, then the F, Del and Ins names, then key.
QString ShortcutText(const ShortcutNames &names, bool ctrl, const QString &key, bool insert,
                     bool del, bool functionKey, bool alt, bool shift);

/// The language label of a language file's name: the text between the last "_" and the first
/// "." of the name, when both stand there in this order ("Lang_Deutsch.lng" gives "Deutsch");
/// empty otherwise.
QString HelpLanguageLabel(const QString &languageFile);
