// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "dialogs/ProjectFolder.h"

#include "storage/AppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

// The checks run in this order: empty text, then a relative path, before any look at the disk.
// That way a relative path such as "recordings" is never resolved against the folder the program
// runs in; it is Relative, whatever exists there.
ProjectFolderCheck CheckProjectFolder(const QString &text)
{
    if (text.isEmpty())
        return ProjectFolderCheck::Missing;
    if (!QDir::isAbsolutePath(text))
        return ProjectFolderCheck::Relative;
    const QFileInfo info(text);
    // A path with nothing at it counts as Missing, like empty text, unless its cleaned form is an
    // existing file.
    if (!info.exists()) {
        // "file.wav/" names no folder, but the file is what the user should hear about.
        const QFileInfo bare(QDir::cleanPath(text));
        return bare.isFile() ? ProjectFolderCheck::NotAFolder : ProjectFolderCheck::Missing;
    }
    if (!info.isDir())
        return ProjectFolderCheck::NotAFolder;
    // The probe goes inside the folder, not beside it: the trailing slash makes "/data/rec" give
    // "/data/rec/.wavorin-probe-" plus six random characters, so no existing file is hit. The file
    // is removed when probe leaves scope at return.
    QTemporaryFile probe(WithTrailingSlash(text) + QStringLiteral(".wavorin-probe-XXXXXX"));
    if (!probe.open())
        return ProjectFolderCheck::NotWritable;
    return ProjectFolderCheck::Usable;
}

// Missing gives an empty text so the caller shows only its main question; every other value that
// is not usable has a sentence of its own.
QString ProjectFolderProblem(ProjectFolderCheck check)
{
    switch (check) {
    case ProjectFolderCheck::Relative:
        return QCoreApplication::translate("ProjectFolder", "This is not a full path from the root folder.");
    case ProjectFolderCheck::NotAFolder:
        return QCoreApplication::translate("ProjectFolder", "This is a file, not a folder.");
    case ProjectFolderCheck::NotWritable:
        return QCoreApplication::translate("ProjectFolder", "No file can be created in this folder.");
    case ProjectFolderCheck::Usable:
    case ProjectFolderCheck::Missing:
        break;
    }
    return QString();
}

QString ChosenProjectFolder(const QString &path)
{
    return WithTrailingSlash(path);
}
