// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "files/FileTools.h"

#include "files/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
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
    const QByteArray src = QFile::encodeName(source);
    const QByteArray dst = QFile::encodeName(target);
    if (sameFile(src, dst))
        return true;

    const int in = ::open(src.constData(), O_RDONLY | O_CLOEXEC);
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
    const bool known = ::stat(QFile::encodeName(full).constData(), &st) == 0;
    size = known ? qint64(st.st_size) : 0;
    time = known ? QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec) : QDateTime();
    const bool isFolder = known && S_ISDIR(st.st_mode);

    if (isFolder) {
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            return true;
        if (!name.startsWith(QLatin1Char('.'))) {
            bool report = m_spec.ReportFolders;
            if (!report && m_spec.ReportEmptyFolders) {
                QDir dir(full);
                report = dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden
                                     | QDir::System);
            }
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
    level->dir = ::opendir(QFile::encodeName(m_current).constData());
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
        level.dir = ::opendir(QFile::encodeName(m_current).constData());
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
    return treatEntry(QFile::decodeName(entry->d_name), path, time, size);
}

qint64 FileSizeOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return file.size();
}

QString FileDateText(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QString();
    return QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

bool FolderExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    return QFileInfo(path).isDir();
}

qint64 FreeSpaceOf(const QString &path)
{
    QString p = QFileInfo(path).absoluteFilePath();
    // statfs, as statvfs would read the whole mount table each time for flags not needed here.
    struct statfs info {};
    // A path that is not there yet lies on the file system of its nearest folder that is.
    while (::statfs(QFile::encodeName(p).constData(), &info) != 0) {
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
    ::mkdir(QFile::encodeName(p).constData(), 0777);
}
