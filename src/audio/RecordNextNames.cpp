// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "audio/RecordNextNames.h"

#include "audio/DocumentState.h"
#include "files/TypeLists.h"

#include <QFile>

namespace {
// The limit counts bytes of the file system's encoding, not characters.
constexpr qsizetype NameMaxBytes = 255;
}

bool FitsFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    if (name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
        return false;
    // Counts encoded bytes: where the encoding is UTF-8, 128 characters of two bytes each make 256
    // bytes and fail, though the name has only 128 characters.
    return QFile::encodeName(name).size() <= NameMaxBytes;
}

NextRecordingName NameNextRecording(const QString &automatic, const QString &poolLine,
                                    const std::function<bool(const QString &)> &taken)
{
    NextRecordingName next{automatic, false};
    if (poolLine.isEmpty())
        return next;
    // The check is made on the full file name, so a line of 252 ASCII characters fits with ".wav"
    // and one of 252 does not once "_2" is added.
    const QString fileName = poolLine + QStringLiteral(".wav");
    if (FitsFileName(fileName)) {
        const QString file = DocumentState::FreeName(FolderOf(automatic) + fileName, taken);
        // The "_n" of a taken name can make a name of the longest kind too long.
        if (FitsFileName(FileNameOf(file))) {
            next.file = file;
            return next;
        }
    }
    // Reached when the line with ".wav" cannot be a name, or its free variant grew too long;
    // next.file still holds the automatic name.
    next.poolLineUnusable = true;
    return next;
}
