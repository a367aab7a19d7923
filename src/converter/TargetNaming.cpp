// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "converter/TargetNaming.h"

#include "converter/NamePool.h"
#include "files/TypeLists.h"

namespace {
// Reads base 10 only. Empty text, or text holding other characters such as "3a", gives the
// fallback; a negative number passes through as it is.
int decimalOr(const QString &text, int fallback)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : fallback;
}
} // namespace

QStringList TargetFormatItems()
{
    QStringList types;
    SplitTypeList(types, ConverterTypeList);
    QStringList items = {QStringLiteral("<MP3-WAV>"), QStringLiteral("<OGG-WAV>")};
    // Entry 0 of the split list is skipped. mid(2) drops the first two characters of each pattern,
    // the "*." before the type.
    for (qsizetype i = 1; i < types.size(); ++i)
        items << types.at(i).mid(2);
    return items;
}

int TargetFormatIndex(const QString &item)
{
    const QStringList items = TargetFormatItems();
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i).compare(item, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString TargetExtension(const QString &formatItem, const QString &sourceName)
{
    const QString sourceExt = ExtensionOf(sourceName).toUpper();
    if (formatItem == QLatin1String("<MP3-WAV>"))
        return sourceExt == QLatin1String(".MP3") ? QStringLiteral(".wav") : QStringLiteral(".mp3");
    if (formatItem == QLatin1String("<OGG-WAV>"))
        return sourceExt == QLatin1String(".OGG") ? QStringLiteral(".wav") : QStringLiteral(".ogg");
    return QLatin1Char('.') + formatItem.toLower();
}

QString FolderNameOf(const QString &path)
{
    QString folder = FolderOf(path);
    // Drops the folder's last character, the separator it ends with. "/music/live/a.wav" gives
    // "/music/live/", then "/music/live", then "live", the part after the last slash.
    folder.chop(1);
    return folder.mid(folder.lastIndexOf(QLatin1Char('/')) + 1);
}

int DigitsFromText(const QString &text)
{
    return decimalOr(text, 2);
}

int BitrateFromText(const QString &text)
{
    return decimalOr(text, 192);
}

QString PatternName(const QString &pattern, int digits, int k, const QString &sourcePath)
{
    const bool hasPlaceholder = pattern.contains(QLatin1String("%c"))
                                || pattern.contains(QLatin1String("%n"))
                                || pattern.contains(QLatin1String("%f"));
    // Example: pattern "take" at k = 4 gives "take5", while "take_%c" with digits 3 gives
    // "take_005".
    if (!hasPlaceholder)
        return pattern + QString::number(k + 1);
    QString counter = QString::number(k + 1);
    // A counter already as long as digits or longer stays as it is: k = 99 with digits 2 gives
    // "100".
    while (counter.size() < digits)
        counter.prepend(QLatin1Char('0'));
    QString name = pattern;
    name.replace(QLatin1String("%c"), counter);
    name.replace(QLatin1String("%n"), NameWithoutExtension(sourcePath));
    name.replace(QLatin1String("%f"), FolderNameOf(sourcePath));
    return name;
}

QStringList TargetNames(const QStringList &sourcePaths, const TargetNamingInput &input,
                        const NamePool *pool)
{
    QStringList names;
    names.reserve(sourcePaths.size());
    for (int k = 0; k < sourcePaths.size(); ++k) {
        const QString &source = sourcePaths.at(k);
        QString name;
        // A pattern wins over the pool, and the pool wins over the source's own name. The pool
        // gives line k only while it holds more than k lines, so the rows beyond keep their own
        // names; a line that is there but empty leaves only the extension.
        if (!input.pattern.isEmpty())
            name = PatternName(input.pattern, input.digits, k, source);
        else if (input.usePool && pool && pool->lineCount() > k)
            name = pool->line(k);
        else
            name = PathWithoutExtension(FileNameOf(source));
        names << name + TargetExtension(input.formatItem, source);
    }
    return names;
}
