// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "files/AtomicFile.h"

#include "files/ByteText.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
} // namespace

namespace AtomicFile {

bool Write(const QString &path, const QByteArray &bytes)
{
    // A link stays a link: the new file replaces the one it points to, in that file's folder
    // (a rename works only within one file system).
    const QByteArray target = linkTarget(FileSystemName(path));
    if (target.isEmpty())
        return false;
    QByteArray temp = target + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return false;

    // A new file gets the usual permissions; a replaced one keeps its own.
    struct stat old {};
    mode_t mode = 0;
    if (::stat(target.constData(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }

    bool ok = ::fchmod(fd, mode) == 0;
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (ok && left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        p += n;
        left -= n;
    }
    // No fsync: the rename is what keeps the old file whole against a crash or a kill of the
    // program (the page cache outlives the process), and file systems with delayed
    // allocation flush a file renamed over another before the rename. A full disk shows at
    // write() or close(). Forcing the data out would cost several milliseconds per save.
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temp.constData(), target.constData()) == 0;
    if (!ok)
        ::unlink(temp.constData());
    return ok;
}

} // namespace AtomicFile
