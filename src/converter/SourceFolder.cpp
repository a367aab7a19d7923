// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "converter/SourceFolder.h"

#include "files/TypeLists.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {
void walk(const QString &folder, int limit, QStringList &found)
{
    const QDir dir(folder);
    // Hidden files are left out: they are a file manager's or another system's own (such as
    // "._take.mp3" beside every file copied from a Mac), not the user's sounds.
    QStringList files = dir.entryList(QDir::Files, QDir::Unsorted);
    QStringList folders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Unsorted);
    // Byte order, as the list's own sorting: no locale decides what comes first.
    const auto byBytes = [](const QString &a, const QString &b) { return a.toUtf8() < b.toUtf8(); };
    std::sort(files.begin(), files.end(), byBytes);
    std::sort(folders.begin(), folders.end(), byBytes);
    for (const QString &name : files) {
        if (int(found.size()) >= limit)
            return;
        if (IsConverterSource(name))
            found << dir.filePath(name);
    }
    for (const QString &name : folders) {
        if (int(found.size()) >= limit)
            return;
        walk(dir.filePath(name), limit, found);
    }
}
} // namespace

QStringList ConverterSourceTypes()
{
    QStringList patterns;
    SplitTypeList(patterns, OpenTypeList);
    QStringList types;
    for (qsizetype i = 1; i < patterns.size(); ++i) {
        const QString type = patterns.at(i).mid(2);
        if (type != QLatin1String("CDA"))
            types << type;
    }
    return types;
}

bool IsConverterSource(const QString &path)
{
    const QString extension = ExtensionOf(path);
    if (extension.size() < 2)
        return false;
    return ConverterSourceTypes().contains(extension.mid(1).toUpper());
}

QStringList SourceFilesIn(const QString &folder, int limit)
{
    QStringList found;
    if (QFileInfo(folder).isDir())
        walk(folder, limit, found);
    return found;
}
