// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "TestFolders.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sys/mount.h>

TestInstallation::TestInstallation(const QStringList &leaveOut)
{
    m_oldUser = qgetenv("XDG_DATA_HOME");
    m_oldCommon = qgetenv("WAVORIN_COMMON_DATA_DIR");
    QDir().mkpath(programFolder());
    QDir().mkpath(userData());
    QDir().mkpath(commonData());

    const QString built = QStringLiteral(WAVORIN_PROGRAM_DIR);
    QDirIterator it(built, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(built.size());
        if (leaveOut.contains(relative))
            continue;
        const QFileInfo info(path);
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
    return file.write(bytes) == bytes.size();
}

SmallDisk::SmallDisk(qint64 bytes)
{
    const QByteArray options = "size=" + QByteArray::number(bytes);
    m_mounted = ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0,
                        options.constData()) == 0;
}

SmallDisk::~SmallDisk()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

bool WaitFor(const std::function<bool()> &pred, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!pred()) {
        if (deadline.hasExpired())
            return pred();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}
