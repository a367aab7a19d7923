// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QByteArray>
#include <QString>

/// How an attempt to replace or copy a file ended.
struct FileResult
{
    bool ok = false;
    int error = 0;  ///< errno of the step that failed; 0 on success
    QString reason; ///< the system's text of that error (or what went wrong), empty on success
    explicit operator bool() const { return ok; }
    /// The disk (or the user's share of it) ran full.
    bool noSpace() const;
};

/// The one way the program replaces a file. The new content is written to a new file beside
/// the target, flushed to the disk, and only then renamed over the target; then the folder is
/// flushed, so that the new name is on the disk too. Whatever happens meanwhile, a crash, a
/// kill, a full disk or a power cut, the target is either the old file, whole, or the new one,
/// whole; and nothing that follows a replacement (deleting the source of a conversion, say)
/// reaches the disk before it. A replaced file keeps its permissions, a new one gets the usual
/// ones. A target that is a symbolic link stays one: the file it leads to is replaced. On
/// failure no file is left beside the target.
///
/// Open() gives a descriptor to write through; Commit() finishes, Cancel() abandons. The
/// functions below cover the usual cases. Used by one thread at a time.
class SafeFile
{
public:
    explicit SafeFile(const QString &target);
    /// Abandons a file that was opened but not committed.
    ~SafeFile();
    SafeFile(const SafeFile &) = delete;
    SafeFile &operator=(const SafeFile &) = delete;

    /// Creates the new file beside the target; -1 (see result()) when that fails.
    int Open();
    /// The descriptor of the open file, or -1.
    int handle() const { return m_fd; }
    /// Writes all of bytes at the end of what was written so far.
    bool Write(const char *bytes, qint64 size);
    /// Flushes the new file, renames it over the target and flushes the folder.
    FileResult Commit();
    /// Removes the new file; the target stays as it was.
    void Cancel();
    /// Why the last step failed.
    const FileResult &result() const { return m_result; }

    /// Replaces path with bytes.
    static FileResult Write(const QString &path, const QByteArray &bytes);
    /// Replaces target with a copy of source.
    static FileResult Copy(const QString &source, const QString &target);
    /// Moves the finished file from onto to: flushed and renamed within one file system, copied
    /// beside to and renamed across file systems (from is removed once to is in place).
    static FileResult Move(const QString &from, const QString &to);

private:
    bool fail(int error);

    QByteArray m_target;
    QByteArray m_temp;
    int m_fd = -1;
    FileResult m_result;
};

namespace FileCopy {
/// Copies what is left of in onto out, both open descriptors: by the kernel where it can,
/// otherwise through this process in blocks of blockSize bytes. Returns 0, or the errno of
/// the step that failed.
int CopyData(int in, int out, qint64 blockSize = 1024 * 1024);
/// Copies source into copy, a file that must not exist yet, written in place; a failed copy
/// is removed. Returns 0, or the errno of the step that failed.
int CopyNew(const QString &source, const QString &copy);
} // namespace FileCopy
