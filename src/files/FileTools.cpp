// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "files/FileTools.h"

#include "files/ByteText.h"
#include "files/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {
constexpr int kMaxLevels = 200;
constexpr qsizetype kBlock = 20480;

bool sameFile(const QByteArray &a, const QByteArray &b)
{
    struct stat sa {}, sb {};
    if (::stat(a.constData(), &sa) != 0 || ::stat(b.constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool folderIsEmpty(const QString &path)
{
    DIR *dir = ::opendir(FileSystemName(path).constData());
    if (!dir)
        return false;
    bool empty = true;
    while (struct dirent *entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            empty = false;
            break;
        }
    }
    ::closedir(dir);
    return empty;
}
} // namespace

struct FileTools::Level
{
    DIR *dir = nullptr;
    ~Level()
    {
        if (dir)
            ::closedir(dir);
    }
};

FileTools::FileTools() = default;

FileTools::~FileTools()
{
    closeAll();
}

bool FileTools::CopyFileData(const QString &source, const QString &target)
{
    const QByteArray src = FileSystemName(source);
    const QByteArray dst = FileSystemName(target);
    if (sameFile(src, dst))
        return true;

    // A named pipe as the source fails at once instead of waiting for a writer.
    const int in = ::open(src.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0)
        return false;
    const int out = ::open(dst.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = FileCopy::CopyData(in, out, kBlock) == 0;
    ::close(in);
    // A full disk may only show when the data is flushed.
    ok = (::close(out) == 0) && ok;
    return ok;
}

void FileTools::Configure(const WalkSpec &spec)
{
    m_spec = spec;
}

void FileTools::closeAll()
{
    m_levels.clear();
}

bool FileTools::Accepts(const QString &name, qint64 size) const
{
    if (name.startsWith(QLatin1Char('.')))
        return false;
    if (m_spec.NameFilter != QLatin1String("*")
        && !name.toLower().contains(m_spec.NameFilter.toLower()))
        return false;
    if (m_spec.ExtensionList != QLatin1String("*")) {
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot <= 0)
            return false;
        const QString ext = name.mid(dot).toLower();
        const QString list = m_spec.ExtensionList.toLower();
        const qsizetype at = list.indexOf(ext);
        if (at < 0)
            return false;
        const qsizetype after = at + ext.size();
        if (after != list.size() && list.at(after) != QLatin1Char(';'))
            return false;
    }
    if (m_spec.SizeFilter) {
        if (m_spec.MinSize != -1 && size < m_spec.MinSize)
            return false;
        if (m_spec.MaxSize != -1 && size > m_spec.MaxSize)
            return false;
    }
    return true;
}

bool FileTools::treatEntry(const QString &name, QString &path, QDateTime &time, qint64 &size)
{
    path.clear();
    const QString full = m_current + name;
    struct stat st {};
    const bool known = ::stat(FileSystemName(full).constData(), &st) == 0;
    size = known ? qint64(st.st_size) : 0;
    time = known ? QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec) : QDateTime();
    const bool isFolder = known && S_ISDIR(st.st_mode);

    if (isFolder) {
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            return true;
        if (!name.startsWith(QLatin1Char('.'))) {
            bool report = m_spec.ReportFolders;
            if (!report && m_spec.ReportEmptyFolders)
                report = folderIsEmpty(full);
            if (report)
                path = full + QLatin1Char('/');
        }
        if (m_spec.Recursive && int(m_levels.size()) < kMaxLevels) {
            m_current = full + QLatin1Char('/');
            m_levels.push_back(std::make_unique<Level>()); // listed at the next call
        }
        return true;
    }
    if (Accepts(name, size))
        path = full;
    return true;
}

bool FileTools::FirstEntry(QString &path, QDateTime &time, qint64 &size)
{
    closeAll();
    path.clear();
    m_current = m_spec.Folder;
    if (!m_current.isEmpty() && !m_current.endsWith(QLatin1Char('/')))
        m_current += QLatin1Char('/');
    auto level = std::make_unique<Level>();
    level->dir = ::opendir(FileSystemName(m_current).constData());
    if (!level->dir)
        return false;
    m_levels.push_back(std::move(level));
    return NextEntry(path, time, size);
}

bool FileTools::NextEntry(QString &path, QDateTime &time, qint64 &size)
{
    path.clear();
    if (m_levels.empty())
        return false;
    Level &level = *m_levels.back();
    if (!level.dir) {
        level.dir = ::opendir(FileSystemName(m_current).constData());
        // A subfolder that cannot be listed counts as empty.
    }
    struct dirent *entry = level.dir ? ::readdir(level.dir) : nullptr;
    if (!entry) {
        if (m_levels.size() == 1) {
            closeAll();
            return false;
        }
        m_levels.pop_back();
        m_current.chop(1);
        m_current.truncate(m_current.lastIndexOf(QLatin1Char('/')) + 1);
        return true;
    }
    // Names that are not UTF-8 keep their bytes, so the path found can be opened again.
    return treatEntry(TextFromBytes(entry->d_name), path, time, size);
}

qint64 FileSizeOf(const QString &path)
{
    // Without O_NONBLOCK, opening a named pipe would wait for a writer.
    const int fd = ::open(FileSystemName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    // A folder opens here but not as a file.
    const qint64 size = ::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) ? -1 : qint64(st.st_size);
    ::close(fd);
    return size;
}

QString FileDateText(const QString &path)
{
    struct stat st {};
    if (::stat(FileSystemName(path).constData(), &st) != 0)
        return QString();
    return QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

bool FolderExists(const QString &path)
{
    struct stat st {};
    return !path.isEmpty() && ::stat(FileSystemName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const QString &path)
{
    struct stat st {};
    return !path.isEmpty() && ::stat(FileSystemName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool ReadRegularFile(const QString &path, qint64 maxBytes, QByteArray &content)
{
    // O_NONBLOCK: a named pipe in the file's place must not hold the program until someone
    // writes into it. For a regular file the flag changes nothing.
    const int fd = ::open(FileSystemName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxBytes) {
        ::close(fd);
        return false;
    }
    QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
    qsizetype done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ok = false;
            break;
        }
        if (got == 0)
            break; // cut short while we read: take what is there
        done += got;
    }
    ::close(fd);
    if (!ok)
        return false;
    bytes.truncate(done);
    content = bytes;
    return true;
}

qint64 FreeSpaceOf(const QString &path)
{
    QString p = QFileInfo(path).absoluteFilePath();
    // statfs, as statvfs would read the whole mount table each time for flags not needed here.
    struct statfs info {};
    // A path that is not there yet lies on the file system of its nearest folder that is.
    while (::statfs(FileSystemName(p).constData(), &info) != 0) {
        if ((errno != ENOENT && errno != ENOTDIR) || p == QLatin1String("/"))
            return -1;
        p = QFileInfo(p).absolutePath();
    }
    // The super-user may write into the blocks a file system keeps back for it.
    const qint64 blocks = qint64(::geteuid() == 0 ? info.f_bfree : info.f_bavail);
    return blocks * qint64(info.f_frsize > 0 ? info.f_frsize : info.f_bsize);
}

void CreateFolder(const QString &path)
{
    QString p = path;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    ::mkdir(FileSystemName(p).constData(), 0777);
}
