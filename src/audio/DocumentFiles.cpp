// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "audio/DocumentFiles.h"

#include "audio/DocumentState.h"
#include "files/TypeLists.h"

#include <QStringList>

namespace {
// Compares the extension ExtensionOf returns, dot included, without regard to letter case, so
// "Take.MP3" matches ".mp3".
bool HasExtension(const QString &path, const char *extension)
{
    return ExtensionOf(path).compare(QLatin1String(extension), Qt::CaseInsensitive) == 0;
}
} // namespace

namespace DocumentFiles {

SavePath SavePathFor(const QString &workingFile, const QString &documentFile, bool deviceOpen)
{
    // Two MP3 files give Copy whatever deviceOpen is. A WAV pair needs the open device. So a WAV
    // document whose device is closed, or a ".wav" sound saved as ".mp3", falls through to Export.
    if (HasExtension(workingFile, ".mp3") && HasExtension(documentFile, ".mp3"))
        return SavePath::Copy;
    if (HasExtension(workingFile, ".wav") && HasExtension(documentFile, ".wav") && deviceOpen)
        return SavePath::WavSave;
    return SavePath::Export;
}

bool OpensDirectly(const QString &path)
{
    return HasExtension(path, ".wav") || HasExtension(path, ".mp3") || HasExtension(path, ".cda");
}

QString ImportTarget(const QString &tempFolder, const QString &source,
                     const std::function<bool(const QString &)> &inUse)
{
    return DocumentState::FreeName(tempFolder + NameWithoutExtension(source) + QStringLiteral(".wav"), inUse);
}

bool DropAccepted(const QString &path)
{
    // A name that ends in its dot has no extension either.
    const QString extension = ExtensionOf(path);
    // An empty extension or a lone "." is refused before the substring test, because an empty
    // string is contained in any list.
    if (extension.size() < 2)
        return false;
    return ConverterTypeList.contains(extension.toUpper());
}

QString SaveFilterPattern(int index)
{
    QStringList patterns;
    SplitTypeList(patterns, ConverterTypeList);
    // Entry 0 of the split list is passed over, so index 0 gives patterns[1]. Any index where
    // index + 1 reaches the list's size gives an empty string.
    if (index < 0 || index + 1 >= patterns.size())
        return QString();
    return patterns.at(index + 1);
}

QString NameForSaveType(const QString &name, const QString &pattern)
{
    const QString file = FileNameOf(name);
    const QString lower = pattern.toLower();
    if (!lower.startsWith(QLatin1String("*.")))
        return file;
    // mid(1) drops only the "*" and keeps the dot, so "*.OGG" appends ".ogg" to the file part
    // without its extension.
    return PathWithoutExtension(file) + lower.mid(1);
}

QString SingleSeparators(QString path)
{
    // One replace pass can leave a pair: "a///b" becomes "a//b". The loop therefore runs until no
    // pair is left, giving "a/b".
    while (path.contains(QLatin1String("//")))
        path.replace(QLatin1String("//"), QLatin1String("/"));
    return path;
}

int ExportBitrate(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    // "128" gives 128, while "" or "128k" fail the parse and give 192.
    return ok ? value : 192;
}

} // namespace DocumentFiles
