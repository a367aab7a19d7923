// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "files/SafeFile.h"

#include "files/ByteText.h"
#include "files/FileTools.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
// The same limit the kernel puts on links followed in one path name.
constexpr int kMaxLinkHops = 40;

// The file a chain of symbolic links ends at, which need not exist yet; the path itself when
// it is no link. Empty for a loop or a chain too long to follow.
QByteArray linkTarget(const QByteArray &path)
{
    QByteArray current = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(current.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t n = ::readlink(current.constData(), target.data(), size_t(target.size()));
        if (n <= 0 || n >= target.size())
            return QByteArray();
        target.truncate(n);
        if (!target.startsWith('/')) {
            const qsizetype slash = current.lastIndexOf('/');
            if (slash >= 0)
                target.prepend(current.left(slash + 1));
        }
        current = target;
    }
    return QByteArray();
}

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

FileResult failure(int error)
{
    FileResult result;
    result.error = error;
    result.reason = systemText(error);
    return result;
}

FileResult success()
{
    FileResult result;
    result.ok = true;
    return result;
}

// The permissions a new file gets: those the umask leaves of rw-rw-rw-. Read where the
// kernel shows it, since setting the umask to read it would race with other threads
// creating files.
mode_t newFileMode()
{
    static const mode_t mode = [] {
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : status.readAll().split('\n')) {
                if (line.startsWith("Umask:"))
                    return mode_t(0666 & ~std::strtol(line.mid(6).trimmed().constData(), nullptr, 8));
            }
        }
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return mode_t(0666 & ~mask);
    }();
    return mode;
}

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// Makes the folder's entries (a rename into it) durable. Some file systems cannot flush a
// folder; they order their entries by themselves, and a failure here changes nothing that
// has already happened.
void syncFolder(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Whether a file stands at path (a link counts, whatever it leads to).
bool exists(const QByteArray &path)
{
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0;
}

bool mustFlush(Durable flush, const QByteArray &target)
{
    return flush == Durable::Always || exists(target);
}

FileResult moveAcross(const QString &from, const QString &to)
{
    // The source goes once the copy is in place: the copy must reach the disk first.
    const FileResult copied = SafeFile::Copy(from, to, Durable::Always);
    if (copied)
        ::unlink(FileSystemName(from).constData());
    return copied;
}

bool writeAll(int fd, const char *p, qint64 left, int &error)
{
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}
} // namespace

bool FileResult::noSpace() const
{
    return error == ENOSPC || error == EDQUOT;
}

SafeFile::SafeFile(const QString &target)
    // A link stays a link: the new file replaces the one it leads to, in that file's folder,
    // since a rename works only within one file system.
    : m_target(linkTarget(FileSystemName(target)))
{
}

SafeFile::~SafeFile()
{
    Cancel();
}

bool SafeFile::fail(int error)
{
    m_result = failure(error);
    Cancel();
    return false;
}

int SafeFile::Open()
{
    if (m_fd >= 0)
        return m_fd;
    if (m_target.isEmpty()) {
        m_result = failure(ELOOP);
        return -1;
    }
    // Hidden beside the target, so that folder walks and file lists pass it by.
    const QByteArray folder = folderOf(m_target);
    const QByteArray name = m_target.mid(m_target.lastIndexOf('/') + 1);
    m_temp = folder + "/." + name + ".XXXXXX";
    m_fd = ::mkostemp(m_temp.data(), O_CLOEXEC);
    if (m_fd < 0) {
        m_result = failure(errno);
        m_temp.clear();
        return -1;
    }
    // A replaced file keeps its permissions; a new one gets the usual ones.
    struct stat old {};
    const mode_t mode = ::stat(m_target.constData(), &old) == 0 ? (old.st_mode & 07777) : newFileMode();
    if (::fchmod(m_fd, mode) != 0) {
        fail(errno);
        return -1;
    }
    m_result = FileResult();
    return m_fd;
}

bool SafeFile::Write(const char *bytes, qint64 size)
{
    if (m_fd < 0 && Open() < 0)
        return false;
    int error = 0;
    if (!writeAll(m_fd, bytes, size, error))
        return fail(error);
    return true;
}

FileResult SafeFile::Commit(Durable flush)
{
    if (m_fd < 0 && Open() < 0)
        return m_result;
    // The data reaches the disk before the name does: a name never stands for a file cut short
    // where an old file or a deleted source would be lost with it.
    const bool flushing = mustFlush(flush, m_target);
    if (flushing && ::fsync(m_fd) != 0) {
        fail(errno);
        return m_result;
    }
    // A full disk or a failing one may show only here.
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        fail(errno);
        return m_result;
    }
    if (::rename(m_temp.constData(), m_target.constData()) != 0) {
        fail(errno);
        return m_result;
    }
    m_temp.clear();
    if (flushing)
        syncFolder(folderOf(m_target));
    m_result = success();
    return m_result;
}

void SafeFile::Cancel()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.isEmpty()) {
        ::unlink(m_temp.constData());
        m_temp.clear();
    }
}

FileResult SafeFile::Write(const QString &path, const QByteArray &bytes, Durable flush)
{
    SafeFile file(path);
    if (!file.Write(bytes.constData(), bytes.size()))
        return file.result();
    return file.Commit(flush);
}

FileResult SafeFile::Copy(const QString &source, const QString &target, Durable flush)
{
    const int in = ::open(FileSystemName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return failure(errno);
    struct stat info {};
    if (::fstat(in, &info) != 0) {
        const int error = errno;
        ::close(in);
        return failure(error);
    }
    // A copy that cannot fit is not tried: it would only fill the disk for nothing.
    const qint64 free = FreeSpaceOf(QFileInfo(target).absolutePath());
    if (free >= 0 && free < qint64(info.st_size)) {
        ::close(in);
        return failure(ENOSPC);
    }
    SafeFile file(target);
    if (file.Open() < 0) {
        ::close(in);
        return file.result();
    }
    const int error = FileCopy::CopyData(in, file.handle());
    ::close(in);
    if (error != 0) {
        file.fail(error);
        return file.result();
    }
    return file.Commit(flush);
}

FileResult SafeFile::Move(const QString &from, const QString &to, Durable flush)
{
    const QByteArray source = FileSystemName(from);
    const QByteArray target = FileSystemName(to);
    // Across file systems the file is copied, and the copy is what must reach the disk.
    struct stat file {}, folder {};
    if (::stat(source.constData(), &file) == 0 && ::stat(folderOf(target).constData(), &folder) == 0
        && file.st_dev != folder.st_dev)
        return moveAcross(from, to);
    const bool flushing = mustFlush(flush, target);
    if (flushing) {
        const int fd = ::open(source.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return failure(errno);
        const bool synced = ::fsync(fd) == 0;
        const int syncError = errno;
        ::close(fd);
        if (!synced)
            return failure(syncError);
    }
    if (::rename(source.constData(), target.constData()) == 0) {
        if (flushing)
            syncFolder(folderOf(target));
        return success();
    }
    if (errno != EXDEV)
        return failure(errno);
    return moveAcross(from, to);
}

namespace FileCopy {

int CopyData(int in, int out, qint64 blockSize)
{
    bool inKernel = true;
    std::vector<char> buffer;
    for (;;) {
        // The kernel copies without a trip through this process where it can; where it
        // cannot (another file system, an old kernel), the bytes go through here, from
        // wherever the kernel's copy stopped.
        if (inKernel) {
            const ssize_t done = ::copy_file_range(in, nullptr, out, nullptr, size_t(blockSize), 0);
            if (done > 0)
                continue;
            if (done == 0)
                return 0;
            if (errno == EINTR)
                continue;
            if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP
                && errno != EBADF)
                return errno;
            inKernel = false;
            buffer.resize(size_t(blockSize));
        }
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return 0;
        int error = 0;
        if (!writeAll(out, buffer.data(), got, error))
            return error;
    }
}

int CopyNew(const QString &source, const QString &copy)
{
    const QByteArray target = FileSystemName(copy);
    const int in = ::open(FileSystemName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    const int out = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return error;
    }
    int error = CopyData(in, out);
    struct stat a {}, b {};
    if (error == 0 && (::fstat(in, &a) != 0 || ::fstat(out, &b) != 0))
        error = errno;
    else if (error == 0 && a.st_size != b.st_size)
        error = EIO;
    ::close(in);
    // A full disk may only show when the data is flushed.
    if (::close(out) != 0 && error == 0)
        error = errno;
    if (error != 0)
        ::unlink(target.constData());
    return error;
}

} // namespace FileCopy
