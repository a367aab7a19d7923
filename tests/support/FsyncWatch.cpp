// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "FsyncWatch.h"

#include <QFile>

#include <mutex>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
std::mutex g_lock;
std::function<void(const QString &)> g_observer;
}

void FsyncWatch::SetObserver(std::function<void(const QString &path)> observer)
{
    std::lock_guard<std::mutex> hold(g_lock);
    g_observer = std::move(observer);
}

// Defined in the test executable, this takes the place of the C library's fsync for the
// program's code linked into it; the flush itself is the kernel's, as always.
extern "C" int fsync(int fd)
{
    std::function<void(const QString &)> observer;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        observer = g_observer;
    }
    if (observer) {
        char link[4096];
        const QByteArray proc = "/proc/self/fd/" + QByteArray::number(fd);
        const ssize_t n = ::readlink(proc.constData(), link, sizeof link - 1);
        observer(n > 0 ? QFile::decodeName(QByteArray(link, int(n))) : QString());
    }
    return int(::syscall(SYS_fsync, fd));
}
