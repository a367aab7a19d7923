// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "files/TypeLists.h"

// Entry 0 is kept as the whole text, so callers start at 1; "*.WAV;*.MP3;" gives the whole text,
// "*.WAV" and "*.MP3", and ";;" gives an empty piece.
void SplitTypeList(QStringList &list, const QString &text)
{
    list.clear();
    list << text;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char(';')) {
            list << text.mid(start, i - start);
            start = i + 1;
        }
    }
}

QString BuildOpenFilter(const QString &allTypesName)
{
    QStringList patterns;
    SplitTypeList(patterns, OpenTypeList);
    // The all-types entry takes the whole list as its patterns; each type then follows as
    // "(*.WAV)|*.WAV|".
    QString filter = allTypesName + QLatin1Char('|') + OpenTypeList + QLatin1Char('|');
    for (qsizetype i = 1; i < patterns.size(); ++i)
        filter += QLatin1Char('(') + patterns.at(i) + QStringLiteral(")|") + patterns.at(i) + QLatin1Char('|');
    return filter;
}

QString BuildSaveFilter()
{
    QStringList patterns;
    SplitTypeList(patterns, ConverterTypeList);
    QString filter;
    for (qsizetype i = 1; i < patterns.size(); ++i)
        filter += QLatin1Char('(') + patterns.at(i) + QStringLiteral(")|") + patterns.at(i) + QLatin1Char('|');
    return filter;
}

QStringList FilterTextToNameFilters(const QString &filterText)
{
    // Pairs of name and patterns; the toolkit wants "Name (p1 p2)" with blanks between patterns.
    const QStringList parts = filterText.split(QLatin1Char('|'));
    QStringList filters;
    // Splitting at the trailing "|" leaves an empty last part, which the pair test skips:
    // "(*.WAV)|*.WAV|" gives one filter, "(*.WAV) (*.WAV *.wav)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // Linux file names keep their letter case; offer both spellings of every pattern.
        QStringList both;
        for (const QString &p : patterns) {
            // The upper-case spelling of "*.WAV" equals the pattern itself, so it is not added
            // twice.
            for (const QString &spelling : {p, p.toLower(), p.toUpper()}) {
                if (!both.contains(spelling))
                    both << spelling;
            }
        }
        filters << parts.at(i) + QStringLiteral(" (") + both.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters;
}

QString FileNameOf(const QString &path)
{
    // With no "/" lastIndexOf gives -1, so the whole path is the name and FolderOf() gives an
    // empty string.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString FolderOf(const QString &path)
{
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString NameWithoutExtension(const QString &path)
{
    const QString name = FileNameOf(path);
    // "a.tar.gz" gives "a.tar", because only the last dot counts.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString PathWithoutExtension(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // The dot must come after the last "/", so "/a.b/c" is returned unchanged rather than cut at
    // the folder's dot.
    return dot > slash ? path.left(dot) : path;
}

QString ExtensionOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // "/music/song.mp3" gives ".mp3".
    return dot > slash ? path.mid(dot) : QString();
}

QStringList BitrateItems()
{
    return {QStringLiteral("32"),  QStringLiteral("40"),  QStringLiteral("48"),  QStringLiteral("56"),
            QStringLiteral("64"),  QStringLiteral("80"),  QStringLiteral("96"),  QStringLiteral("112"),
            QStringLiteral("128"), QStringLiteral("160"), QStringLiteral("192"), QStringLiteral("224"),
            QStringLiteral("256"), QStringLiteral("320")};
}
