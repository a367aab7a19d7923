// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

/// Settings of a folder walk.
struct WalkSpec
{
    bool Recursive = false;
    QString Folder;                  ///< folder to walk, ending in "/"
    QString NameFilter = "*";        ///< "*" or text the name must contain (case ignored)
    QString ExtensionList = "*";     ///< "*" or extensions with dots, each ended by ";" or the end
    bool SizeFilter = false;
    qint32 MinSize = -1;             ///< bytes; -1 for none
    qint32 MaxSize = -1;             ///< bytes; -1 for none
    bool Flag = false;               ///< kept with the settings; the walk does not read them
    QString Text1;
    QString Text2;
    bool ReportFolders = false;
    bool ReportEmptyFolders = false;
};

/// File operations shared by several windows; failure shows only in the results.
class FileTools
{
public:
    FileTools();
    ~FileTools();
    FileTools(const FileTools &) = delete;
    FileTools &operator=(const FileTools &) = delete;

    /// Copies every byte of source onto target (created or cut to length 0) in 20480-byte
    /// blocks. Returns true when all were written; a source that is the target is left alone.
    static bool CopyFileData(const QString &source, const QString &target);

    void Configure(const WalkSpec &spec);
    /// Starts the walk; false when the folder cannot be listed. Each call looks at one entry:
    /// path is the full path when it passes the filters and empty otherwise.
    bool FirstEntry(QString &path, QDateTime &time, qint64 &size);
    /// Continues the walk; false when no entry is left.
    bool NextEntry(QString &path, QDateTime &time, qint64 &size);

    /// Whether a file name passes the name, extension and size rules of the current spec.
    bool Accepts(const QString &name, qint64 size) const;

private:
    struct Level;
    bool treatEntry(const QString &name, QString &path, QDateTime &time, qint64 &size);
    void closeAll();

    WalkSpec m_spec;
    QString m_current;
    std::vector<std::unique_ptr<Level>> m_levels;
};

/// Size in bytes, or -1 when the file cannot be opened for reading (or is a folder). Never
/// waits on a named pipe.
qint64 FileSizeOf(const QString &path);
/// Last-write time in local time as "yyyy-mm-dd hh:mm:ss", or empty when there is no such file.
QString FileDateText(const QString &path);
/// True when path exists and is a folder.
bool FolderExists(const QString &path);
/// Bytes this process may still write on the file system that holds path (a file or a folder;
/// for a path that does not exist yet, its folder); -1 when that cannot be told.
qint64 FreeSpaceOf(const QString &path);
/// True when path exists and is a regular file (links followed); a named pipe, a device or a
/// folder in a file's place is none.
bool IsRegularFile(const QString &path);
/// Reads a whole regular file of at most maxBytes bytes into content. False, content
/// untouched, for a missing or unreadable file, for anything that is not a regular file (never
/// waiting on a named pipe) and for a larger file.
bool ReadRegularFile(const QString &path, qint64 maxBytes, QByteArray &content);
/// Creates the last level of path only, as every folder of the program is made; errors are ignored.
void CreateFolder(const QString &path);
