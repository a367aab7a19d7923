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

/// When a new file must reach the disk before its name does.
enum class Durable {
    /// When it takes the place of a file that exists: a power cut must leave the old file or
    /// the new one, whole. A file that replaces nothing loses nothing when it is cut short, so
    /// it goes without the flush's cost.
    WhenReplacing,
    /// Always: the caller is about to delete what the file came from (a converted source), or
    /// the file is the only copy of what it holds (a recording).
    Always
};

/// The one way the program replaces a file. The new content is written to a new file beside
/// the target and only then renamed over the target, so that a crash, a kill or a full disk
/// leaves the target either the old file, whole, or the new one, whole. One durability rule
/// holds for every file: a file is flushed to the disk before anything that would lose data
/// without it (see Durable), and then the folder is flushed, so that the new name is on the disk
/// too. A replaced file keeps its permissions, a new one gets the usual ones. A target that is a symbolic link stays one: the file it leads to is replaced. On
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
    /// Flushes the new file (as flush says), renames it over the target and flushes the folder.
    FileResult Commit(Durable flush = Durable::WhenReplacing);
    /// Removes the new file; the target stays as it was.
    void Cancel();
    /// Why the last step failed.
    const FileResult &result() const { return m_result; }

    /// Replaces path with bytes.
    static FileResult Write(const QString &path, const QByteArray &bytes,
                            Durable flush = Durable::WhenReplacing);
    /// Replaces target with a copy of source.
    static FileResult Copy(const QString &source, const QString &target,
                           Durable flush = Durable::WhenReplacing);
    /// Moves the finished file from onto to: flushed (as flush says) and renamed within one file
    /// system, copied beside to and renamed across file systems (from is removed once to is in
    /// place).
    static FileResult Move(const QString &from, const QString &to, Durable flush = Durable::WhenReplacing);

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
