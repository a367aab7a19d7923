// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "files/TemporaryFiles.h"

#include "files/ByteText.h"
#include "files/FileTools.h"

#include <QDateTime>

#include <unistd.h>

void DeleteFilesInFolder(const QString &folder)
{
    FileTools tools;
    WalkSpec spec;
    spec.Folder = folder;
    tools.Configure(spec);
    QString path;
    QDateTime time;
    qint64 size = 0;
    for (bool more = tools.FirstEntry(path, time, size); more; more = tools.NextEntry(path, time, size)) {
        if (!path.isEmpty())
            ::unlink(FileSystemName(path).constData()); // the name as the walk found it, any bytes
    }
}
