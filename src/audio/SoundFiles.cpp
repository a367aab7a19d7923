// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "audio/SoundFiles.h"

#include "audio/WavHeader.h"
#include "files/SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sndfile.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <limits>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

// Whole seconds and the rest apart: a file of unknown length reports the largest frame count,
// whose milliseconds would not fit in 64 bits. Results that do not fit saturate.
qint64 SoundInfo::framesToMs(qint64 count) const
{
    // A rate of 0 or less gives 0 instead of dividing by zero.
    if (sampleRate <= 0)
        return 0;
    const qint64 seconds = count / sampleRate;
    if (seconds > std::numeric_limits<qint64>::max() / 1000)
        return std::numeric_limits<qint64>::max();
    if (seconds < std::numeric_limits<qint64>::min() / 1000)
        return std::numeric_limits<qint64>::min();
    // The remainder is truncated: at 44100 Hz, 66150 frames are 1 s plus 22050 * 1000 / 44100 =
    // 500 ms, so 1500 ms, and 66149 frames give 1499 ms.
    return seconds * 1000 + (count % sampleRate) * 1000 / sampleRate;
}

qint64 SoundInfo::msToFrames(qint64 ms) const
{
    // Zero and negative times map to frame 0.
    if (ms <= 0)
        return 0;
    const qint64 seconds = ms / 1000;
    // One second is kept in reserve because the rounded-up remainder below adds at most sampleRate
    // frames.
    if (sampleRate > 0 && seconds > std::numeric_limits<qint64>::max() / sampleRate - 1)
        return std::numeric_limits<qint64>::max();
    // The part below a second is rounded up: at 44100 Hz, 1 ms gives (44100 + 999) / 1000 = 45
    // frames, and 1500 ms gives 44100 + 22050 = 66150.
    return seconds * sampleRate + ((ms % 1000) * sampleRate + 999) / 1000;
}

namespace {
QString SystemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A block of at least this many zero bytes becomes a hole in the file rather than data, so
// long digital silence takes no disk space.
constexpr sf_count_t HoleBlockBytes = 64 * 1024;

// Eight bytes at a time through memcpy, which reads unaligned data without alignment faults, then
// the remaining tail byte by byte.
bool AllZero(const void *data, sf_count_t bytes)
{
    const auto *p = static_cast<const unsigned char *>(data);
    sf_count_t i = 0;
    for (; i + 8 <= bytes; i += 8) {
        quint64 word;
        std::memcpy(&word, p + i, 8);
        if (word)
            return false;
    }
    for (; i < bytes; ++i) {
        if (p[i])
            return false;
    }
    return true;
}
} // namespace

// ---------------------------------------------------------------------------------------------

SoundReader::SoundReader() = default;

SoundReader::~SoundReader()
{
    // Releases the libsndfile handle, if any.
    close();
}

bool SoundReader::open(const QString &path, QString *error)
{
    // Any file already open is dropped, so a reader holds one handle at most.
    close();
    SF_INFO info{};
    m_file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!m_file) {
        // The reason is looked up only after libsndfile failed, so a missing file or a folder gets
        // a plainer text than libsndfile's; sf_strerror(nullptr) gives the error of the last
        // failed open.
        if (error) {
            const QFileInfo fi(path);
            if (!fi.exists())
                *error = QCoreApplication::translate("MediaDevice", "The file does not exist.");
            else if (fi.isDir())
                *error = QCoreApplication::translate("MediaDevice", "This is a folder, not a sound file.");
            else
                *error = QString::fromLocal8Bit(sf_strerror(nullptr));
        }
        return false;
    }
    m_info.frames = info.frames;
    m_info.sampleRate = info.samplerate;
    m_info.channels = info.channels;
    m_info.format = info.format;
    // A header libsndfile accepted can still fail SoundInfo::isValid(); the handle is closed so
    // the reader is left empty.
    if (!m_info.isValid()) {
        close();
        if (error)
            *error = QCoreApplication::translate("MediaDevice", "The file holds no usable sound.");
        return false;
    }
    return true;
}

void SoundReader::close()
{
    if (m_file)
        sf_close(m_file);
    m_file = nullptr;
    // Clearing the info leaves a closed reader with a default SoundInfo, whatever it held before.
    m_info = {};
}

bool SoundReader::seek(qint64 frame)
{
    // True only when libsndfile landed on exactly the frame asked for; false with no file.
    return m_file && sf_seek(m_file, frame, SEEK_SET) == frame;
}

qint64 SoundReader::readFloat(float *frames, qint64 count)
{
    // count is in frames, so frames must hold count times the channel count floats; returns the
    // frames read, 0 at the end or with no file.
    return m_file ? sf_readf_float(m_file, frames, count) : 0;
}

qint64 SoundReader::readShort(short *frames, qint64 count)
{
    return m_file ? sf_readf_short(m_file, frames, count) : 0;
}

// ---------------------------------------------------------------------------------------------

// The file behind libsndfile, which writes the sound alone: plain positioned reads and writes
// on a descriptor, behind the header we keep ourselves, with long runs of zeros left as holes.
// Positions are libsndfile's, counted from the start of the sound.
struct RecordingWriter::Io
{
    // -1 once finish() has closed it.
    int fd = -1;
    sf_count_t base = 0; // bytes of the header before the sound
    // Byte offset within the sound as libsndfile sees it; file offsets add base.
    sf_count_t position = 0;
    sf_count_t size = 0;     // logical length, holes included
    sf_count_t physical = 0; // length the file system knows
    // errno of the last failed write, ftruncate or put; nonzero makes RecordingWriter::write() and
    // finish() report failure.
    int error = 0;

    // The logical size, holes included, so libsndfile sees skipped silence as written sound.
    static sf_count_t length(void *user) { return static_cast<Io *>(user)->size; }

    // Only the offset moves, with no system call; an unknown whence leaves it where it was.
    static sf_count_t seek(sf_count_t offset, int whence, void *user)
    {
        Io *io = static_cast<Io *>(user);
        switch (whence) {
        case SEEK_SET: io->position = offset; break;
        case SEEK_CUR: io->position += offset; break;
        case SEEK_END: io->position = io->size + offset; break;
        default: break;
        }
        return io->position;
    }

    // Loops over short reads and retries on EINTR; end of file or an error ends the loop, so fewer
    // bytes than asked come back.
    static sf_count_t read(void *data, sf_count_t bytes, void *user)
    {
        Io *io = static_cast<Io *>(user);
        sf_count_t done = 0;
        while (done < bytes) {
            const ssize_t n = ::pread(io->fd, static_cast<char *>(data) + done, size_t(bytes - done),
                                      io->base + io->position);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += n;
            io->position += n;
        }
        return done;
    }

    static sf_count_t write(const void *data, sf_count_t bytes, void *user)
    {
        Io *io = static_cast<Io *>(user);
        // A zero block of 64 KiB or more is not written: position moves past it and the file is
        // lengthened over it, so 128 KiB of silence at sound offset 0 makes the file base + 131072
        // bytes long with nothing stored.
        if (bytes >= HoleBlockBytes && AllZero(data, bytes)) {
            io->position += bytes;
            if (io->position > io->size)
                io->size = io->position;
            // Extend the file at once, so a kill leaves the hole the header counts.
            if (io->size > io->physical) {
                // ftruncate only lengthens the file here, since size exceeds physical.
                if (::ftruncate(io->fd, io->base + io->size) != 0) {
                    io->error = errno;
                    // Returning 0 makes libsndfile see a write that stored nothing; error says
                    // why.
                    return 0;
                }
                io->physical = io->size;
            }
            return bytes;
        }
        sf_count_t done = 0;
        while (done < bytes) {
            const ssize_t n = ::pwrite(io->fd, static_cast<const char *>(data) + done,
                                       size_t(bytes - done), io->base + io->position);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                // A write of 0 bytes sets no errno, so it is counted as a full disk.
                io->error = n < 0 ? errno : ENOSPC;
                break;
            }
            done += n;
            io->position += n;
        }
        // size and physical follow position, so a later hole knows how far the file already
        // reaches.
        if (io->position > io->size)
            io->size = io->position;
        if (io->position > io->physical)
            io->physical = io->position;
        return done;
    }

    static sf_count_t tell(void *user) { return static_cast<Io *>(user)->position; }

    // Writes bytes at a place of the file, the header's or the pad byte's; false and error set
    // when they did not all reach it.
    bool put(const QByteArray &bytes, sf_count_t at)
    {
        // Unlike write(), at is a file offset that ignores base, and position is left alone.
        qint64 done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), at + done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                error = n < 0 ? errno : ENOSPC;
                return false;
            }
            done += n;
        }
        return true;
    }
};

RecordingWriter::~RecordingWriter()
{
    QString ignored;
    // An unfinished writer still gets its final header and closed file; the reason for a failure
    // is dropped.
    finish(&ignored);
}

std::unique_ptr<RecordingWriter> RecordingWriter::create(const QString &path, int sampleRate,
                                                         int channels, int subtype,
                                                         QAudioFormat::SampleFormat sampleFormat,
                                                         QString *error)
{
    // The header is built before any file exists, so a format it cannot describe fails without
    // leaving a file.
    const WavHeader header = WavHeader::ForSubtype(subtype, sampleRate, channels);
    if (!header.isValid()) {
        if (error)
            *error = QCoreApplication::translate("MediaDevice", "This wave format cannot be recorded.");
        return nullptr;
    }
    std::unique_ptr<RecordingWriter> w(new RecordingWriter);
    w->m_io = std::make_unique<Io>();
    // O_EXCL makes the open fail when the path exists, so an existing file, such as another
    // recording's side file, is never truncated or taken over.
    w->m_io->fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC,
                         0666);
    if (w->m_io->fd < 0) {
        if (error)
            *error = SystemError(errno);
        return nullptr;
    }
    // Marks the file as in use for as long as it is open here: a program started meanwhile
    // does not take it for the remains of a crash (the lock goes with the process).
    ::flock(w->m_io->fd, LOCK_SH | LOCK_NB);
    // Undoes the creation on a later failure: closes and deletes the file, returning nullptr for
    // create() to pass on.
    auto abandon = [&w, &path] {
        ::close(w->m_io->fd);
        w->m_io->fd = -1;
        ::unlink(QFile::encodeName(path).constData());
        return nullptr;
    };
    // A disk without room for a second of sound is full as far as a recording goes: it would
    // stop at once, and saving that scrap would replace the document's sound.
    struct statvfs disk {};
    QAudioFormat captured;
    captured.setSampleFormat(sampleFormat);
    // Measured in the capture format, not the file's subtype: 44100 Hz stereo Int16 needs 44100 *
    // 2 * 2 = 176400 bytes.
    const qint64 second = qint64(sampleRate) * channels * captured.bytesPerSample();
    // When fstatvfs fails the check is skipped; f_bavail counts the blocks an unprivileged process
    // may use.
    if (::fstatvfs(w->m_io->fd, &disk) == 0 && qint64(disk.f_bavail) * qint64(disk.f_frsize) < second) {
        if (error)
            *error = SystemError(ENOSPC);
        return abandon();
    }
    w->m_path = path;
    w->m_sampleRate = sampleRate;
    w->m_channels = channels;
    w->m_sampleFormat = sampleFormat;
    w->m_header = header;
    // The sound starts right after the header, at byte base of the file.
    w->m_io->base = header.size();

    // A disk too full for the header would take no sound either: the recording must not start.
    if (!w->m_io->put(header.bytes(0), 0)) {
        if (error)
            *error = SystemError(w->m_io->error);
        return abandon();
    }
    // libsndfile converts the samples and writes them, headerless, behind our header.
    SF_VIRTUAL_IO vio{&Io::length, &Io::seek, &Io::read, &Io::write, &Io::tell};
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    // A headerless stream of the subtype, little-endian as WAV data is; the header is kept by this
    // writer, not by libsndfile.
    info.format = SF_FORMAT_RAW | subtype | SF_ENDIAN_LITTLE;
    // The Io object is libsndfile's user data, so m_io must live until m_file is closed; finish()
    // closes m_file before the descriptor.
    w->m_file = sf_open_virtual(&vio, SFM_WRITE, &info, w->m_io.get());
    if (!w->m_file) {
        if (error)
            *error = w->m_io->error ? SystemError(w->m_io->error) : QString::fromLocal8Bit(sf_strerror(nullptr));
        return abandon();
    }
    return w;
}

// count is in frames, given in m_sampleFormat; libsndfile converts them to the file's subtype.
bool RecordingWriter::write(const void *frames, qint64 count, QString *error)
{
    if (!m_file) {
        if (error)
            *error = QCoreApplication::translate("MediaDevice", "The recording file is closed.");
        return false;
    }
    sf_count_t written = 0;
    // The same grouping as CaptureSampleFormat(): Int32 frames as ints, Float as floats, anything
    // else as shorts.
    switch (m_sampleFormat) {
    case QAudioFormat::Int32:
        written = sf_writef_int(m_file, static_cast<const int *>(frames), count);
        break;
    case QAudioFormat::Float:
        written = sf_writef_float(m_file, static_cast<const float *>(frames), count);
        break;
    default:
        written = sf_writef_short(m_file, static_cast<const short *>(frames), count);
        break;
    }
    // m_frames grows by the frames libsndfile accepted even on a short write, so the headers count
    // only those.
    m_frames += written;
    // Io's error is checked too, since a failure inside the callbacks is recorded there.
    if (written == count && m_io->error == 0)
        return true;
    if (error)
        *error = m_io->error ? SystemError(m_io->error) : QString::fromLocal8Bit(sf_strerror(m_file));
    return false;
}

void RecordingWriter::updateHeader()
{
    // Rewrites the header at offset 0 with the bytes of the frames written so far: 1000 frames
    // with a block align of 4 give 4000; the sound itself is untouched.
    if (m_io && m_io->fd >= 0)
        m_io->put(m_header.bytes(m_frames * m_header.blockAlign()), 0);
}

bool RecordingWriter::finish(QString *error)
{
    // A second call finds m_file null and fd at -1 and returns true, so the destructor's call
    // after an explicit finish() does nothing.
    if (!m_io)
        return true;
    bool ok = true;
    if (m_file) {
        // sf_close() flushes libsndfile's buffered samples through Io::write(), so io's error is
        // read after it.
        ok = sf_close(m_file) == 0 && m_io->error == 0;
        m_file = nullptr;
        // The final header; an odd count of sound bytes gets the pad byte a chunk ends with.
        const qint64 dataBytes = m_frames * m_header.blockAlign();
        ok = m_io->put(m_header.bytes(dataBytes), 0) && ok;
        // Three bytes of 8-bit mono sound get a zero at base + 3, making the data chunk even in
        // length as RIFF requires.
        if (dataBytes & 1)
            ok = m_io->put(QByteArray(1, '\0'), m_io->base + dataBytes) && ok;
    }
    if (m_io->fd >= 0) {
        ok = ::close(m_io->fd) == 0 && ok;
        m_io->fd = -1;
    }
    if (!ok && error)
        *error = SystemError(m_io->error ? m_io->error : EIO);
    return ok;
}

// ---------------------------------------------------------------------------------------------

namespace SoundFiles {

// The sample format capture delivers for a file subtype: a 24-bit file is captured as Int32 and
// narrowed by libsndfile; 8-bit, µ-law and A-law files are captured as Int16.
QAudioFormat::SampleFormat CaptureSampleFormat(int format)
{
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_PCM_32: return QAudioFormat::Int32;
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE: return QAudioFormat::Float;
    default: return QAudioFormat::Int16;
    }
}

// Subtypes WAV holds are kept for the recording; any other subtype, a compressed one for example,
// is recorded as 16-bit PCM.
int RecordingSubtype(int format)
{
    const int subtype = format & SF_FORMAT_SUBMASK;
    switch (subtype) {
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_16:
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW: return subtype;
    case SF_FORMAT_PCM_S8: return SF_FORMAT_PCM_U8; // 8-bit WAV is unsigned
    default: return SF_FORMAT_PCM_16;
    }
}

bool IsWavContainer(int format)
{
    // WAVE_FORMAT_EXTENSIBLE and RF64 count as WAV, so WriteWav() copies them byte for byte.
    const int type = format & SF_FORMAT_TYPEMASK;
    return type == SF_FORMAT_WAV || type == SF_FORMAT_WAVEX || type == SF_FORMAT_RF64;
}

QString SideFileName(const QString &document)
{
    static std::atomic<int> counter{0};
    const QFileInfo fi(document);
    // "/music/take.wav" gives "/music/.take.wav.rec1234-1.wav" in process 1234 on the first call;
    // the process id and the atomic counter keep names apart across processes and threads.
    return fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".rec")
           + QString::number(::getpid()) + QLatin1Char('-') + QString::number(++counter)
           + QStringLiteral(".wav");
}

int HoldFile(const QString &path)
{
    // Opens read-only and tries a shared lock without waiting, so the file counts as in use as a
    // recording's side file does; -1 when the file cannot be opened.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0)
        ::flock(fd, LOCK_SH | LOCK_NB);
    return fd;
}

void ReleaseFile(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    // fd is set to -1, so a second call does nothing.
    fd = -1;
}

bool SameFile(const QString &a, const QString &b)
{
    struct stat sa {}, sb {};
    // Device and inode match for hard links and differently spelled paths of one file.
    if (::stat(QFile::encodeName(a).constData(), &sa) == 0
        && ::stat(QFile::encodeName(b).constData(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    // When either stat fails, as for a target not yet created, the cleaned absolute paths are
    // compared instead.
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

namespace {
bool CopyBytes(const QString &from, const QString &to, QString *error)
{
    const FileResult copied = SafeFile::Copy(from, to);
    // Unlike SoundReader::open(), error must not be null here, and in Decode() and Commit().
    if (!copied)
        *error = copied.reason;
    return copied.ok;
}

bool Decode(SoundReader &reader, const QString &to, QString *error)
{
    SafeFile out(to);
    if (out.Open() < 0) {
        *error = out.result().reason;
        return false;
    }
    const SoundInfo &in = reader.info();
    SF_INFO info{};
    info.samplerate = in.sampleRate;
    info.channels = in.channels;
    const int subtype = in.format & SF_FORMAT_SUBMASK;
    // Float and double sources become 32-bit float WAV; any other subtype, an MP3's for example,
    // becomes 16-bit PCM.
    info.format = SF_FORMAT_WAV
                  | ((subtype == SF_FORMAT_FLOAT || subtype == SF_FORMAT_DOUBLE) ? SF_FORMAT_FLOAT
                                                                                  : SF_FORMAT_PCM_16);
    // SF_FALSE leaves the descriptor open on sf_close(), so it stays with the SafeFile for
    // Commit().
    SNDFILE *file = sf_open_fd(out.handle(), SFM_WRITE, &info, SF_FALSE);
    if (!file) {
        *error = QString::fromLocal8Bit(sf_strerror(nullptr));
        return false;
    }
    // 8192 frames per block, interleaved: 16384 floats for stereo.
    std::vector<float> block(size_t(8192) * size_t(in.channels));
    bool ok = true;
    for (;;) {
        // Reads from where the reader stands, which is the start when it was just opened.
        const qint64 n = reader.readFloat(block.data(), 8192);
        if (n <= 0)
            break;
        if (sf_writef_float(file, block.data(), n) != n) {
            *error = QString::fromLocal8Bit(sf_strerror(file));
            ok = false;
            break;
        }
    }
    // sf_close() writes what libsndfile still holds, so its failure leaves the output incomplete.
    if (sf_close(file) != 0 && ok) {
        *error = QCoreApplication::translate("MediaDevice", "The file could not be completed.");
        ok = false;
    }
    if (!ok)
        return false;
    // Committed only after every block and the close succeeded.
    const FileResult committed = out.Commit();
    if (!committed)
        *error = committed.reason;
    return committed.ok;
}
} // namespace

bool Commit(const QString &from, const QString &to, QString *error)
{
    // The recording reaches the disk before it takes the document's name: the side file is
    // its only copy.
    const FileResult moved = SafeFile::Move(from, to, Durable::Always);
    if (!moved)
        *error = moved.reason;
    return moved.ok;
}

bool RecordingMayReplace(const QString &recording, const QString &target, QString *error)
{
    SoundReader reader;
    QString why;
    if (!reader.open(recording, &why)) {
        *error = QCoreApplication::translate("MediaDevice", "The recording cannot be read: %1").arg(why);
        return false;
    }
    // A recording with sound may always replace the target.
    if (reader.info().frames > 0)
        return true;
    SoundReader old;
    // Opened without a reason, so a missing or unreadable target counts as having no sound; a
    // recording of 0 frames may replace that, but not a target of 1000 frames.
    if (old.open(target, nullptr) && old.info().frames > 0) {
        *error = QCoreApplication::translate("MediaDevice", "The recording holds no sound.");
        return false;
    }
    return true;
}

bool WriteWav(const QString &source, const QString &target, QString *error)
{
    // A source that is the target already holds the sound; nothing is read or written.
    if (SameFile(source, target))
        return true;
    SoundReader reader;
    if (!reader.open(source, error))
        return false;
    if (IsWavContainer(reader.info().format)) {
        // Only the format was needed; the handle is dropped before the bytes are copied.
        reader.close();
        return CopyBytes(source, target, error);
    }
    // Every other container is decoded from its first frame.
    return Decode(reader, target, error);
}

} // namespace SoundFiles
