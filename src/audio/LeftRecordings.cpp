// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "audio/LeftRecordings.h"

#include "audio/SoundFiles.h"
#include "audio/WavHeader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// These messages share the "MediaDevice" translation context.
QString Tr(const char *text)
{
    return QCoreApplication::translate("MediaDevice", text);
}

// Gives the text of an errno value, decoded from the local encoding.
QString SystemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Enough for any header a recording has: ours is under 100 bytes.
constexpr qint64 HeadBytes = 64 * 1024;

// A side file open for reading or repair, closed with the object.
class Descriptor
{
public:
    // O_CLOEXEC keeps the side file from passing to child processes. A failed open leaves -1,
    // which the destructor skips.
    Descriptor(const QString &path, int flags) : m_fd(::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC)) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // Not copyable, so each descriptor is closed exactly once.
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

QByteArray ReadHead(int fd)
{
    QByteArray head(int(HeadBytes), '\0');
    qint64 done = 0;
    while (done < HeadBytes) {
        // pread reads from offset 0 without moving the file offset. The loop retries on EINTR and
        // stops at the end of the file or on error, and the head is cut to what was read: a
        // 20-byte file gives 20 bytes.
        const ssize_t n = ::pread(fd, head.data() + done, size_t(HeadBytes - done), done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    head.truncate(int(done));
    return head;
}

bool PutAt(int fd, const QByteArray &bytes, qint64 at)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        // Writes every byte at the given offset, retrying on EINTR. An error or a write of nothing
        // returns false, after part may already be written.
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), at + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// What the side file's header and size say: the layout and the whole frames present.
bool Inspect(int fd, WavHeader::Found *found, qint64 *size, QString *error)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        *error = SystemError(errno);
        return false;
    }
    *size = st.st_size;
    // The size comes from fstat, the layout from the first HeadBytes. error is set by a failed
    // fstat or else left to WavHeader::Parse.
    return WavHeader::Parse(ReadHead(fd), found, error);
}

qint64 WholeFrames(const WavHeader::Found &found, qint64 size)
{
    const int align = found.header.blockAlign();
    // Counts the bytes past the header divided by the frame size, rounded down: dataOffset 44,
    // blockAlign 4 and size 1047 give 250 frames, with 3 bytes of a cut frame left over. A zero
    // block size, or no bytes past the header, gives 0.
    return align > 0 && size > found.dataOffset ? (size - found.dataOffset) / align : 0;
}

} // namespace

qint64 LeftRecording::lengthMs() const
{
    SoundInfo info;
    info.sampleRate = sampleRate;
    // The frames are turned into milliseconds through SoundInfo at the recording's sample rate.
    return info.framesToMs(frames);
}

namespace LeftRecordings {

QStringList SearchFolders(const QString &projectFolder, const QStringList &documents)
{
    QStringList folders;
    auto add = [&folders](const QString &folder) {
        // Paths are cleaned before the duplicate test, so "a/b/" and "a//b" count as one folder;
        // empty results are skipped.
        const QString clean = QDir::cleanPath(folder);
        if (!clean.isEmpty() && !folders.contains(clean))
            folders << clean;
    };
    // Only direct subfolders named like "yyyy-MM-dd" are taken, sorted by name and listed before
    // the document folders.
    static const QRegularExpression dateName(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (!projectFolder.isEmpty()) {
        const QDir project(projectFolder);
        for (const QString &name : project.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            if (dateName.match(name).hasMatch())
                add(project.filePath(name));
        }
    }
    for (const QString &document : documents) {
        if (!document.isEmpty())
            add(QFileInfo(document).absolutePath());
    }
    return folders;
}

QString DocumentOf(const QString &sideFile)
{
    // A name must be a dot, the document's name, ".rec", two digit runs joined by "-", then
    // ".wav". For example, ".song.wav.rec12-3.wav" belongs to song.wav in the same folder.
    static const QRegularExpression sideName(QStringLiteral("^\\.(.+)\\.rec\\d+-\\d+\\.wav$"));
    const QFileInfo fi(sideFile);
    const QRegularExpressionMatch m = sideName.match(fi.fileName());
    return m.hasMatch() ? fi.absolutePath() + QLatin1Char('/') + m.captured(1) : QString();
}

bool InUse(const QString &sideFile)
{
    const Descriptor file(sideFile, O_RDONLY);
    // A file that cannot be opened counts as not in use.
    if (file.fd() < 0)
        return false;
    // The program that writes or keeps a side file holds a shared lock on it.
    if (::flock(file.fd(), LOCK_EX | LOCK_NB) != 0)
        return errno == EWOULDBLOCK;
    ::flock(file.fd(), LOCK_UN);
    // The exclusive lock was granted, so no one held a lock; it is dropped at once. A flock
    // failure other than EWOULDBLOCK also counts as not in use.
    return false;
}

QList<LeftRecording> Find(const QStringList &folders)
{
    QList<LeftRecording> found;
    for (const QString &folder : folders) {
        const QDir dir(folder);
        // The glob is looser than DocumentOf's pattern, which drops the names it lets through
        // wrongly. Hidden is needed because side file names start with a dot.
        const QStringList names = dir.entryList({QStringLiteral(".*.rec*.wav")},
                                                QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        for (const QString &name : names) {
            LeftRecording left;
            left.sideFile = dir.filePath(name);
            left.documentFile = DocumentOf(left.sideFile);
            // Files with no document, files still held, files that cannot be opened and files with
            // unreadable headers are skipped silently. The parse error is thrown away.
            if (left.documentFile.isEmpty() || InUse(left.sideFile))
                continue;
            const Descriptor file(left.sideFile, O_RDONLY);
            WavHeader::Found header;
            QString ignored;
            if (file.fd() < 0 || !Inspect(file.fd(), &header, &left.bytes, &ignored))
                continue;
            left.frames = WholeFrames(header, left.bytes);
            left.sampleRate = header.header.sampleRate;
            found << left;
        }
    }
    return found;
}

bool Repair(const QString &sideFile, qint64 *frames, QString *error)
{
    const Descriptor file(sideFile, O_RDWR);
    if (file.fd() < 0) {
        *error = SystemError(errno);
        return false;
    }
    WavHeader::Found found;
    qint64 size = 0;
    if (!Inspect(file.fd(), &found, &size, error))
        return false;
    const qint64 whole = WholeFrames(found, size);
    const qint64 dataBytes = whole * found.header.blockAlign();
    bool written = false;
    // The header is written whole only when Parse found room for it and the data starts right
    // after a header of that size. Any other layout keeps its header, and only its two size fields
    // are mended.
    if (found.hasRoom && found.dataOffset == found.header.size()) {
        // Our own layout: the header is written anew, RF64 beyond 4 GB.
        written = PutAt(file.fd(), found.header.bytes(dataBytes), 0);
    } else {
        // Another WAV layout can only have its sizes mended while they fit in 32 bits.
        const qint64 riffBytes = found.dataOffset - 8 + dataBytes + (dataBytes & 1);
        if (riffBytes > 0xFFFFFFFFLL) {
            *error = Tr("The recording is too large for its header.");
            return false;
        }
        char riff[4], data[4];
        qToLittleEndian(quint32(riffBytes), riff);
        qToLittleEndian(quint32(dataBytes), data);
        // The RIFF size sits at byte 4, and the data size in the 4 bytes just before the data.
        written = PutAt(file.fd(), QByteArray(riff, 4), 4)
                  && PutAt(file.fd(), QByteArray(data, 4), found.dataOffset - 4);
    }
    // A frame cut short by the end of the program goes; an odd count of bytes gets its pad byte.
    const qint64 end = found.dataOffset + dataBytes;
    // Truncating to the end of the whole frames drops the cut frame, and the pad byte goes after
    // them: 1001 data bytes leave a file of dataOffset + 1002 bytes.
    written = written && ::ftruncate(file.fd(), end) == 0
              && (!(dataBytes & 1) || PutAt(file.fd(), QByteArray(1, '\0'), end));
    // fsync makes the repair reach the disk before success is reported. When a step failed with
    // errno left at 0, EIO is reported instead.
    if (!written || ::fsync(file.fd()) != 0) {
        *error = SystemError(errno ? errno : EIO);
        return false;
    }
    // frames may be null, as Restore passes it, and is set only on success.
    if (frames)
        *frames = whole;
    return true;
}

bool Restore(const LeftRecording &left, QString *error)
{
    // The lock is checked first, so a recording that is still running is never repaired or moved.
    if (InUse(left.sideFile)) {
        *error = Tr("Another program is still recording into this file.");
        return false;
    }
    // Each step runs only when the one before it succeeded, so the reason returned is the first
    // failure's.
    return Repair(left.sideFile, nullptr, error)
           && SoundFiles::RecordingMayReplace(left.sideFile, left.documentFile, error)
           && SoundFiles::Commit(left.sideFile, left.documentFile, error);
}

bool Discard(const LeftRecording &left, QString *error)
{
    if (InUse(left.sideFile)) {
        *error = Tr("Another program is still recording into this file.");
        return false;
    }
    // A held file is refused the same way as in Restore; otherwise QFile's errorString gives the
    // reason a removal failed.
    QFile file(left.sideFile);
    if (!file.remove()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace LeftRecordings
