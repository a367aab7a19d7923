// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "TestFolders.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

TestInstallation::TestInstallation(const QStringList &leaveOut)
{
    // The destructor restores these values, or unsets the variable when the saved value is null.
    m_oldUser = qgetenv("XDG_DATA_HOME");
    m_oldCommon = qgetenv("WAVORIN_COMMON_DATA_DIR");
    QDir().mkpath(programFolder());
    QDir().mkpath(userData());
    QDir().mkpath(commonData());

    const QString built = QStringLiteral(WAVORIN_PROGRAM_DIR);
    // Walks the built program folder, and every folder below it.
    QDirIterator it(built, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // With built "/b/program/", the path "/b/program/bin/oggdec" gives "bin/oggdec", the form
        // that leaveOut uses.
        const QString relative = path.mid(built.size());
        if (leaveOut.contains(relative))
            continue;
        const QFileInfo info(path);
        // Real folders are recreated so that their files get linked one by one. A symlinked folder
        // falls through and is linked as a whole.
        if (info.isDir() && !info.isSymLink()) {
            QDir().mkpath(programFolder() + relative);
            continue;
        }
        // The executable's folder is the program folder, so it is copied, not linked.
        if (relative == QLatin1String("wavorin"))
            QFile::copy(path, programFolder() + relative);
        else
            QFile::link(info.isSymLink() ? info.symLinkTarget() : path, programFolder() + relative);
    }
    // The variables are set only after mirroring, so a program started afterwards sees the
    // throw-away folders.
    qputenv("XDG_DATA_HOME", QFile::encodeName(userData()));
    qputenv("WAVORIN_COMMON_DATA_DIR", QFile::encodeName(commonData()));
}

TestInstallation::~TestInstallation()
{
    if (m_oldUser.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", m_oldUser);
    if (m_oldCommon.isNull())
        qunsetenv("WAVORIN_COMMON_DATA_DIR");
    else
        qputenv("WAVORIN_COMMON_DATA_DIR", m_oldCommon);
}

// Returns an empty array when the file cannot be opened, so a missing file reads like an empty
// one.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Returns false when fewer bytes were written than were given.
    return file.write(bytes) == bytes.size();
}

SmallDisk::SmallDisk(qint64 bytes)
{
    // The tmpfs size is given in bytes, so 4096 becomes "size=4096".
    const QByteArray options = "size=" + QByteArray::number(bytes);
    // Mounting needs privileges. Without them m_mounted stays false and the folder stays an
    // ordinary temporary folder.
    m_mounted = ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0,
                        options.constData()) == 0;
}

SmallDisk::~SmallDisk()
{
    // MNT_DETACH unmounts lazily, so files still open do not block the unmount before
    // QTemporaryDir removes the folder.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

bool WaitFor(const std::function<bool()> &pred, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!pred()) {
        // Checks pred once more after the deadline, so a condition met during the last round still
        // counts.
        if (deadline.hasExpired())
            return pred();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

PipeWithWriter::PipeWithWriter(const QString &path, const QByteArray &content)
    : m_path(path)
    , m_content(content)
{
    const QByteArray name = QFile::encodeName(path);
    // When mkfifo fails, no writer thread is started.
    m_made = ::mkfifo(name.constData(), 0644) == 0;
    if (!m_made)
        return;
    m_thread = std::thread([this, name] {
        // A reader that closes early must not end the test process with SIGPIPE.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        // Blocks SIGPIPE only in this thread, so a write to a closed reader returns an error
        // instead.
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        while (!m_stop.load()) {
            // Without a reader this fails with ENXIO, so the writer never waits itself.
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) {
                ::usleep(5000);
                continue;
            }
            // Each open writes content again, so a reader that reopens the pipe gets it again.
            // Short or failed writes are ignored.
            const ssize_t n = ::write(fd, m_content.constData(), size_t(m_content.size()));
            Q_UNUSED(n);
            ::close(fd);
            ::usleep(5000);
        }
    });
}

PipeWithWriter::~PipeWithWriter()
{
    // The thread sees the flag within about 5 ms and ends. It is joined before the pipe is
    // unlinked and before the members it uses are destroyed.
    m_stop.store(true);
    if (m_thread.joinable())
        m_thread.join();
    ::unlink(QFile::encodeName(m_path).constData());
}
