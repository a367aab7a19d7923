// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "presentation/LanguageCatalogue.h"

#include "storage/InitFileStore.h"

#include <QFileInfo>

// The program folder is joined directly to both "Languages.ini" and the listed file name, so it
// must already end with a "/".
QString FindLanguageFile(const QString &programFolder, const QString &name)
{
    const QString listPath = programFolder + QStringLiteral("Languages.ini");
    if (!QFileInfo(listPath).isFile())
        return QString();
    InitFileStore list(InitFileStore::Mode::Plain);
    // A list over the size limit is never loaded, so every read below gives empty, the loop does
    // not run, and the result is empty.
    if (QFileInfo(listPath).size() <= kMaxLanguageFileBytes)
        list.Load(listPath);

    const QString wanted = name.isEmpty() ? list.ReadString(QStringLiteral("LanguageDefault"), QString())
                                          : name;
    QString language = list.ReadString(QStringLiteral("LanguageName"), QString());
    QString file = list.ReadString(QStringLiteral("LanguageFile"), QString());
    // Names and files are read in step, so they pair by position; the name match is exact and
    // case-sensitive.
    while (!language.isEmpty() && !file.isEmpty()) {
        if (language == wanted)
            return programFolder + file;
        language = list.ReadNext(QStringLiteral("LanguageName"));
        file = list.ReadNext(QStringLiteral("LanguageFile"));
    }
    return QString();
}

QString LoadLanguageFile(InitFileStore &store, const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return QString();
    // Language files written for older versions may be Latin-1, which reads as such rather
    // than as replacement characters.
    if (info.size() <= kMaxLanguageFileBytes && store.Load(path))
        store.ConvertLatin1Body();
    return path;
}

QString ShortcutText(const ShortcutNames &names, bool ctrl, const QString &key, bool insert,
                     bool del, bool functionKey, bool alt, bool shift)
{
    // Flags with ctrl and shift set and key "S" give "\tCtrl+Shift+S"; functionKey with key "5"
    // gives "\tF5".
    QString text = QStringLiteral("\t");
    if (ctrl)
        text += names.ctrl + QLatin1Char('+');
    if (shift)
        text += names.shift + QLatin1Char('+');
    if (alt)
        text += names.alt + QLatin1Char('+');
    if (functionKey)
        text += names.f;
    if (del)
        text += names.del;
    if (insert)
        text += names.ins;
    return text + key;
}

QString HelpLanguageLabel(const QString &languageFile)
{
    // Without a "/", lastIndexOf gives -1, so the whole string is kept.
    const QString name = languageFile.mid(languageFile.lastIndexOf(QLatin1Char('/')) + 1);
    qsizetype start = -1;
    // The scan stops at the first ".", so only underscores before it count. For
    // "Lang_Deutsch.lng", start becomes 5 and the dot at 12 gives mid(5, 7).
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name.at(i) == QLatin1Char('_'))
            start = i + 1;
        else if (name.at(i) == QLatin1Char('.'))
            return start < 0 ? QString() : name.mid(start, i - start);
    }
    return QString();
}
