// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "converter/AudioCheck.h"

#include "files/ToolJob.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <mpg123.h>
#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <limits>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {
// Frames read at the end of a file whose length comes from its header: a file cut off after
// its header was written has none there.
constexpr sf_count_t kTailFrames = 1024;
// Passed to ToolJob::setTimeLimit in AudioProbe::start, so each ffprobe run gets 300 × 1000 ms,
// five minutes; ffprobeProblem gives a run that ends as TimedOut its own reason.
constexpr int kProbeTimeoutMs = 300 * 1000;

// Sets only the reason and leaves every other field of AudioCheck as a default-built one has it;
// it is used where a failure is known before any library gives a result.
AudioCheck unreadable(const QString &reason)
{
    AudioCheck check;
    check.reason = reason;
    return check;
}

// Brings an extension to the type names the checks report, so HoldsType can compare them: ".WMA"
// gives "asf", "M4A" gives "mp4", "Mp3" gives "mp3". Since a leading dot is dropped, both
// QFileInfo::suffix() and a dotted extension work.
QString canonicalType(QString ext)
{
    ext = ext.toLower();
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    if (ext == QLatin1String("wma"))
        return QStringLiteral("asf");
    if (ext == QLatin1String("m4a"))
        return QStringLiteral("mp4");
    return ext;
}

// Reads a file through one window of it held in memory: the libraries ask for a few bytes
// at a time (libmpg123 a header, then it skips the frame), which would otherwise cost a system
// call each. pread, unlike a mapping, survives a file that shrinks meanwhile.
class WindowReader
{
public:
    // O_CLOEXEC keeps a child process such as ffprobe from inheriting the descriptor. The size is
    // read once from fstat and stays 0 when open or fstat fails; SEEK_END and libsndfile's
    // get_filelen use this stored size.
    explicit WindowReader(const QString &path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC))
    {
        struct stat info {};
        if (m_fd >= 0 && ::fstat(m_fd, &info) == 0)
            m_size = info.st_size;
    }
    ~WindowReader()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    WindowReader(const WindowReader &) = delete;
    WindowReader &operator=(const WindowReader &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    qint64 size() const { return m_size; }
    qint64 position() const { return m_position; }

    // Copies from the window and refills it at the current position whenever the position falls
    // outside [m_start, m_start + m_filled), which covers the first call too, when m_filled is 0.
    // It returns the bytes copied, short only when fill finds nothing. Example: window 0..65536,
    // position 65530, 10 bytes asked: 6 are copied, the window refills at 65536, and 4 more
    // follow.
    qint64 read(void *into, qint64 bytes)
    {
        qint64 done = 0;
        while (done < bytes) {
            if (m_position < m_start || m_position >= m_start + m_filled) {
                if (!fill())
                    break;
            }
            const qint64 offset = m_position - m_start;
            const qint64 n = std::min(bytes - done, m_filled - offset);
            std::memcpy(static_cast<char *>(into) + done, m_window.get() + offset, size_t(n));
            done += n;
            m_position += n;
        }
        return done;
    }

    // The base is the position for SEEK_CUR, the stored size for SEEK_END and 0 otherwise. A
    // target below 0 gives -1 and leaves the position as it was; a target past the end is
    // accepted, and the next read then returns 0.
    qint64 seek(qint64 offset, int whence)
    {
        const qint64 base = whence == SEEK_CUR ? m_position : whence == SEEK_END ? m_size : 0;
        if (base + offset < 0)
            return -1;
        m_position = base + offset;
        return m_position;
    }

private:
    static constexpr qint64 kWindow = 64 * 1024;

    // The 64 KiB buffer is made on the first fill. Each fill starts the window at the current
    // position, so seeking back before m_start reads the file again. pread is repeated on EINTR;
    // any other error or the end of the file leaves m_filled at 0 and returns false, which ends
    // read's loop.
    bool fill()
    {
        if (!m_window)
            m_window.reset(new char[size_t(kWindow)]);
        m_start = m_position;
        m_filled = 0;
        for (;;) {
            const ssize_t got = ::pread(m_fd, m_window.get(), size_t(kWindow), m_start);
            if (got < 0 && errno == EINTR)
                continue;
            m_filled = got > 0 ? got : 0;
            return m_filled > 0;
        }
    }

    int m_fd = -1;
    qint64 m_size = 0;
    qint64 m_position = 0;
    qint64 m_start = 0;
    qint64 m_filled = 0;
    std::unique_ptr<char[]> m_window;
};

// ---- MPEG audio through libmpg123 -----------------------------------------------------------

ssize_t mpegRead(void *handle, void *into, size_t bytes)
{
    // Adapter for mpg123_replace_reader_handle: libmpg123 hands back the WindowReader that
    // checkMpeg passes to mpg123_open_handle.
    return ssize_t(static_cast<WindowReader *>(handle)->read(into, qint64(bytes)));
}

off_t mpegSeek(void *handle, off_t offset, int whence)
{
    return off_t(static_cast<WindowReader *>(handle)->seek(offset, whence));
}

AudioCheck checkMpeg(const QString &path)
{
    // Since libmpg123 1.27 this does nothing; older ones need it once before any handle.
    static const int initialised = mpg123_init();
    Q_UNUSED(initialised);
    // The reader lives on this stack frame, and the handle is closed and deleted before the
    // function returns, so libmpg123 never reads through a reader that is gone.
    WindowReader file(path);
    if (!file.isOpen())
        return unreadable(QStringLiteral("cannot open the file"));
    int error = MPG123_OK;
    mpg123_handle *handle = mpg123_new(nullptr, &error);
    if (!handle)
        return unreadable(QString::fromLocal8Bit(mpg123_plain_strerror(error)));
    // MPG123_QUIET keeps libmpg123 from printing its own messages while the file is scanned.
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.);
    AudioCheck check;
    mpg123_frameinfo info {};
    // The scan walks every frame header to the end, decoding nothing (not even the first frame,
    // whose decoder set-up would cost more than the scan): the length it leaves is the frames
    // that are really there, less the encoder's delay and padding of a LAME tag.
    if (mpg123_replace_reader_handle(handle, mpegRead, mpegSeek, nullptr) != MPG123_OK
        || mpg123_open_handle(handle, &file) != MPG123_OK || mpg123_scan(handle) != MPG123_OK
        || mpg123_info(handle, &info) != MPG123_OK) {
        check.reason = QStringLiteral("no MPEG audio frames found");
    } else {
        // mpg123_length counts samples per channel, so the length in seconds is samples / rate,
        // e.g. 1 323 000 / 44100 = 30 s.
        const off_t samples = mpg123_length(handle);
        if (samples <= 0 || info.rate <= 0) {
            check.reason = QStringLiteral("the file holds no sound");
        } else {
            check.readable = true;
            // Layer 3 gives "mp3", layer 2 gives "mp2", and any other layer gives "mp1".
            check.type = info.layer == 3   ? QStringLiteral("mp3")
                         : info.layer == 2 ? QStringLiteral("mp2")
                                           : QStringLiteral("mp1");
            check.sampleRate = int(info.rate);
            // Every mode other than mono is counted as two channels.
            check.channels = info.mode == MPG123_M_MONO ? 1 : 2;
            check.seconds = double(samples) / double(info.rate);
        }
    }
    mpg123_close(handle);
    mpg123_delete(handle);
    return check;
}

// ---- Headers through libsndfile -------------------------------------------------------------

QString sndfileType(int format)
{
    // Only the container bits decide the name, apart from Ogg. For example, WAV with 16-bit PCM
    // gives "wav". A container not listed gets "sndfile-" followed by those bits in hexadecimal.
    switch (format & SF_FORMAT_TYPEMASK) {
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX:
    case SF_FORMAT_RF64: return QStringLiteral("wav");
    case SF_FORMAT_AIFF: return QStringLiteral("aif");
    case SF_FORMAT_AU: return QStringLiteral("au");
    case SF_FORMAT_IRCAM: return QStringLiteral("sf");
    case SF_FORMAT_VOC: return QStringLiteral("voc");
    case SF_FORMAT_FLAC: return QStringLiteral("flac");
    case SF_FORMAT_OGG:
        switch (format & SF_FORMAT_SUBMASK) {
        case SF_FORMAT_VORBIS: return QStringLiteral("ogg");
        case SF_FORMAT_OPUS: return QStringLiteral("opus");
        default: return QStringLiteral("ogg-other");
        }
    default: break;
    }
    return QStringLiteral("sndfile-%1").arg(format & SF_FORMAT_TYPEMASK, 0, 16);
}

// Read: check is filled in. Mpeg: libmpg123 is to read the file. Unreadable: check.reason says
// why.
enum class SndfileVerdict { Read, Mpeg, Unsure, Unreadable };

// Unsure: libsndfile reads the file but cannot vouch for its length (no length in the header,
// or no frames where the header says the sound ends).
SndfileVerdict checkWithSndfile(const QString &path, AudioCheck &check)
{
    // sf_open_virtual gives &reader to each of the io callbacks below, so the reader must outlive
    // the SNDFILE until sf_close.
    WindowReader reader(path);
    SF_VIRTUAL_IO io {};
    io.get_filelen = [](void *r) -> sf_count_t { return static_cast<WindowReader *>(r)->size(); };
    io.seek = [](sf_count_t offset, int whence, void *r) -> sf_count_t {
        return static_cast<WindowReader *>(r)->seek(offset, whence);
    };
    io.read = [](void *into, sf_count_t bytes, void *r) -> sf_count_t {
        return static_cast<WindowReader *>(r)->read(into, bytes);
    };
    io.tell = [](void *r) -> sf_count_t { return static_cast<WindowReader *>(r)->position(); };
    SF_INFO info {};
    if (!reader.isOpen()) {
        check.reason = QStringLiteral("cannot open the file");
        return SndfileVerdict::Unreadable;
    }
    SNDFILE *file = sf_open_virtual(&io, SFM_READ, &info, &reader);
    if (!file) {
        // With a null handle, sf_strerror gives the error of the last failed open.
        check.reason = QString::fromLocal8Bit(sf_strerror(nullptr));
        return SndfileVerdict::Unreadable;
    }
    // An MPEG file that libsndfile recognises goes to checkMpeg, whose frame scan gives the
    // length.
    if ((info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG) {
        sf_close(file);
        return SndfileVerdict::Mpeg;
    }
    SndfileVerdict verdict = SndfileVerdict::Read;
    if (info.samplerate <= 0 || info.channels <= 0) {
        check.reason = QStringLiteral("the file holds no usable sound");
        verdict = SndfileVerdict::Unreadable;
    } else if (info.frames <= 0) {
        check.reason = QStringLiteral("the file holds no sound");
        verdict = SndfileVerdict::Unreadable;
    } else if (info.frames == std::numeric_limits<sf_count_t>::max()) {
        verdict = SndfileVerdict::Unsure;
    } else {
        // Reads the last min(frames, 1024) frames: with 500 frames it seeks to 0 and reads 500.
        // The buffer holds tail × channels floats, because sf_readf_float counts whole frames.
        const sf_count_t tail = std::min(info.frames, kTailFrames);
        std::vector<float> frames(size_t(tail) * size_t(info.channels));
        if (sf_seek(file, info.frames - tail, SEEK_SET) != info.frames - tail
            || sf_readf_float(file, frames.data(), tail) != tail)
            verdict = SndfileVerdict::Unsure;
    }
    // Only a Read fills in the check. An Unsure result leaves check.reason empty, so AudioProbe
    // later keeps ffprobe's reason rather than libsndfile's.
    if (verdict == SndfileVerdict::Read) {
        check.readable = true;
        check.type = sndfileType(info.format);
        check.sampleRate = info.samplerate;
        check.channels = info.channels;
        check.seconds = double(info.frames) / double(info.samplerate);
    }
    sf_close(file);
    return verdict;
}

// ---- Packets through ffprobe ----------------------------------------------------------------

QString ffprobeType(const QString &format, const QString &codec)
{
    // The names match canonicalType and sndfileType, so the same kind of file reports the same
    // type on every path. For example, ffprobe's "mov,mp4,m4a,…" format gives "mp4", and Ogg with
    // Vorbis gives "ogg". A format not listed is passed on unchanged.
    if (format == QLatin1String("ogg")) {
        if (codec == QLatin1String("vorbis"))
            return QStringLiteral("ogg");
        if (codec == QLatin1String("opus"))
            return QStringLiteral("opus");
        return QStringLiteral("ogg-") + codec;
    }
    if (format == QLatin1String("mp3"))
        return codec == QLatin1String("mp2") ? QStringLiteral("mp2") : QStringLiteral("mp3");
    if (format.startsWith(QLatin1String("mov,mp4")))
        return QStringLiteral("mp4");
    if (format == QLatin1String("rm"))
        return QStringLiteral("ra");
    if (format == QLatin1String("mpeg"))
        return QStringLiteral("mpg");
    if (format == QLatin1String("aiff"))
        return QStringLiteral("aif");
    if (format == QLatin1String("ircam"))
        return QStringLiteral("sf");
    return format;
}

// Reads ffprobe's compact lines ("packet|pts=0|dts=0|duration=1024") as they come, so that a
// long file's packet list is never held whole.
class ProbeReader
{
public:
    // Each complete line is parsed at once, and an unfinished tail waits for the next chunk:
    // "packet|pts=0\npack" parses the first line and keeps "pack".
    void feed(const QByteArray &chunk)
    {
        m_pending += chunk;
        qsizetype start = 0;
        for (qsizetype end; (end = m_pending.indexOf('\n', start)) >= 0; start = end + 1)
            line(QByteArrayView(m_pending).sliced(start, end - start));
        m_pending.remove(0, start);
    }

    // A last line without a newline is parsed first. After that, a failed run's problem comes
    // first, then a missing stream, then no packets or an unusable time base.
    AudioCheck result(const QString &problem)
    {
        if (!m_pending.isEmpty())
            line(QByteArrayView(m_pending));
        m_pending.clear();
        if (!problem.isEmpty())
            return unreadable(problem);
        if (!m_haveStream)
            return unreadable(QStringLiteral("no sound in the file"));
        if (m_packets == 0 || m_timeBaseDen <= 0 || m_timeBaseNum <= 0)
            return unreadable(QStringLiteral("the file holds no sound"));
        // When any packet had a pts or dts, the length is the span from the earliest start to the
        // latest end; otherwise it is the sum of durations. With time_base 1/44100, packets from
        // pts 0 to pts 440832 with duration 1024 give 441856 ticks, which is about 10.02 s.
        const qint64 ticks = m_haveTimes ? m_lastEnd - m_firstStart : m_durationSum;
        AudioCheck check;
        check.type = ffprobeType(m_format, m_codec);
        check.sampleRate = m_sampleRate;
        check.channels = m_channels;
        check.seconds = double(ticks) * double(m_timeBaseNum) / double(m_timeBaseDen);
        check.readable = check.seconds > 0 && m_sampleRate > 0;
        if (!check.readable)
            check.reason = QStringLiteral("the file holds no sound");
        return check;
    }

private:
    // An absent field is an empty view, whose toLongLong fails, so this returns false and sets
    // value to 0.
    static bool number(QByteArrayView text, qint64 &value)
    {
        bool ok = false;
        value = text.toLongLong(&ok);
        return ok;
    }

    // The text is split on '|'. The first field names the section ("packet", "stream" or
    // "format"), and the rest are key=value pairs.
    void line(QByteArrayView text)
    {
        QList<QByteArrayView> fields;
        text = text.trimmed();
        for (qsizetype start = 0; start <= text.size();) {
            qsizetype end = text.indexOf('|', start);
            if (end < 0)
                end = text.size();
            fields << text.sliced(start, end - start);
            start = end + 1;
        }
        if (fields.isEmpty())
            return;
        const QByteArrayView section = fields.first();
        // Finds the first field that is the key directly followed by '=', so "duration" never
        // matches "duration_time=…"; it gives an empty view when there is none.
        auto value = [&](QByteArrayView key) {
            for (const QByteArrayView field : fields) {
                if (field.size() > key.size() && field.startsWith(key) && field.at(key.size()) == '=')
                    return field.sliced(key.size() + 1);
            }
            return QByteArrayView();
        };
        if (section == "packet") {
            ++m_packets;
            qint64 start = 0;
            qint64 duration = 0;
            // A missing, non-numeric or non-positive duration adds nothing to the sum and nothing
            // to the packet's end.
            const bool hasDuration = number(value("duration"), duration) && duration > 0;
            if (hasDuration)
                m_durationSum += duration;
            // pts is used when it is a number; otherwise dts is used, as when pts reads "N/A". A
            // packet with neither still counts, but has no times.
            if (number(value("pts"), start) || number(value("dts"), start)) {
                const qint64 end = start + (hasDuration ? duration : 0);
                m_firstStart = m_haveTimes ? std::min(m_firstStart, start) : start;
                m_lastEnd = m_haveTimes ? std::max(m_lastEnd, end) : end;
                m_haveTimes = true;
            }
        } else if (section == "stream") {
            // Only the first audio stream is asked for, so one stream line is expected; a later
            // one would overwrite these fields.
            m_haveStream = true;
            m_codec = QString::fromUtf8(value("codec_name"));
            qint64 n = 0;
            if (number(value("sample_rate"), n))
                m_sampleRate = int(n);
            if (number(value("channels"), n))
                m_channels = int(n);
            // "1/44100" gives numerator 1 and denominator 44100. Requiring slash > 0 skips a base
            // with no text before the slash.
            const QByteArrayView base = value("time_base");
            const qsizetype slash = base.indexOf('/');
            if (slash > 0) {
                number(base.first(slash), m_timeBaseNum);
                number(base.sliced(slash + 1), m_timeBaseDen);
            }
        } else if (section == "format") {
            m_format = QString::fromUtf8(value("format_name"));
        }
    }

    QByteArray m_pending;
    bool m_haveStream = false;
    bool m_haveTimes = false;
    qint64 m_packets = 0;
    qint64 m_firstStart = 0;
    qint64 m_lastEnd = 0;
    qint64 m_durationSum = 0;
    qint64 m_timeBaseNum = 0;
    qint64 m_timeBaseDen = 0;
    int m_sampleRate = 0;
    int m_channels = 0;
    QString m_codec;
    QString m_format;
};

// "-v error" limits stderr to errors, whose last line ffprobeProblem reports. "-of compact" prints
// the "section|key=value" lines that ProbeReader parses. The path is made absolute.
QStringList ffprobeArguments(const QString &path)
{
    // "file:" keeps a name with a colon from being taken for a protocol.
    return {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
            QStringLiteral("a:0"), QStringLiteral("-show_entries"),
            QStringLiteral("stream=codec_name,sample_rate,channels,time_base"
                           ":format=format_name:packet=pts,dts,duration"),
            QStringLiteral("-of"), QStringLiteral("compact"), QStringLiteral("-i"),
            QStringLiteral("file:") + QFileInfo(path).absoluteFilePath()};
}

// Why ffprobe's run tells nothing about the file; empty when it went through.
QString ffprobeProblem(const ToolJob &job)
{
    // None and FailedToStart mean ffprobe never ran. Crashed and Finished go on to succeeded();
    // when that is false, the last line of stderr is the reason, or "not a sound file" when stderr
    // is empty.
    switch (job.outcome()) {
    case ToolJob::Outcome::None:
    case ToolJob::Outcome::FailedToStart: return QStringLiteral("cannot start %1").arg(job.toolName());
    case ToolJob::Outcome::TimedOut: return QStringLiteral("the check of the file took too long");
    case ToolJob::Outcome::Stopped: return QStringLiteral("the check was stopped");
    case ToolJob::Outcome::Crashed:
    case ToolJob::Outcome::Finished: break;
    }
    if (job.succeeded())
        return QString();
    const QList<QByteArray> lines = job.errorOutput().trimmed().split('\n');
    return lines.isEmpty() || lines.last().trimmed().isEmpty()
               ? QStringLiteral("not a sound file")
               : QString::fromLocal8Bit(lines.last().trimmed());
}

// Types libsndfile has no reader for; ffprobe counts their packets at once.
bool packetsOnly(const QString &type)
{
    // These are names as canonicalType gives them, so an "m4a" or "wma" file lands here as "mp4"
    // or "asf".
    static const QStringList types = {"aac", "asf", "ast", "flv", "mp4", "mpg", "ra"};
    return types.contains(type);
}

// Every check that needs no other program. False when ffprobe is to count the packets; check
// then holds libsndfile's complaint, if it had one, which says more about a type it knows
// than ffprobe's when neither reads the file.
bool checkDirectly(const QString &path, AudioCheck &check)
{
    // Missing, non-file and empty paths stop here with a reason. "mp3" and "mp2" files go straight
    // to libmpg123. Packet-only types return false with check untouched. Anything else goes to
    // libsndfile.
    const QFileInfo info(path);
    if (!info.exists())
        check = unreadable(QStringLiteral("no such file"));
    else if (!info.isFile())
        check = unreadable(QStringLiteral("not a file"));
    else if (info.size() == 0)
        check = unreadable(QStringLiteral("the file is empty"));
    // A path that does not exist is no file either, so each of the three cases above returns here.
    if (!info.isFile() || info.size() == 0)
        return true;

    const QString type = canonicalType(info.suffix());
    if (type == QLatin1String("mp3") || type == QLatin1String("mp2")) {
        check = checkMpeg(path);
        return true;
    }
    if (packetsOnly(type))
        return false;
    switch (checkWithSndfile(path, check)) {
    case SndfileVerdict::Read: return true;
    case SndfileVerdict::Mpeg: check = checkMpeg(path); return true;
    case SndfileVerdict::Unsure:
    case SndfileVerdict::Unreadable: break;
    }
    return false;
}
} // namespace

// Gives ProbeReader a name nested in AudioProbe, which keeps it through m_reader.
class AudioProbe::Reader : public ProbeReader
{
};

AudioProbe::AudioProbe(QObject *parent)
    : QObject(parent)
{
}

AudioProbe::~AudioProbe() = default;

// Works only once per probe. A direct result and a missing ffprobe are both delivered through the
// event queue, so checked is never emitted inside start. Otherwise ToolJob runs ffprobe, each
// output chunk goes to the reader, and ended leads to probed.
void AudioProbe::start(const QString &path, const QString &ffprobe)
{
    if (m_started)
        return;
    m_started = true;
    AudioCheck check;
    if (checkDirectly(path, check)) {
        QMetaObject::invokeMethod(this, [this, check] { deliver(check); }, Qt::QueuedConnection);
        return;
    }
    // Kept so that it replaces ffprobe's reason if ffprobe cannot read the file either.
    m_sndfileReason = check.reason;
    if (!QFileInfo(ffprobe).isExecutable()) {
        const AudioCheck missing = unreadable(QStringLiteral("cannot check the file: %1 is missing").arg(ffprobe));
        QMetaObject::invokeMethod(this, [this, missing] { deliver(missing); }, Qt::QueuedConnection);
        return;
    }
    m_reader = std::make_unique<Reader>();
    m_job = new ToolJob(this);
    m_job->setOutput(ToolJob::Output::Data);
    m_job->setTimeLimit(kProbeTimeoutMs);
    connect(m_job, &ToolJob::dataReceived, this, [this](const QByteArray &bytes) { m_reader->feed(bytes); });
    connect(m_job, &ToolJob::ended, this, &AudioProbe::probed);
    m_job->start(ffprobe, ffprobeArguments(path));
}

// Does nothing before ffprobe has started; ffprobeProblem gives a run stopped this way its own
// reason.
void AudioProbe::stop()
{
    if (m_job)
        m_job->stop();
}

void AudioProbe::probed()
{
    AudioCheck probed = m_reader->result(ffprobeProblem(*m_job));
    if (!probed.readable && !m_sndfileReason.isEmpty())
        probed.reason = m_sndfileReason;
    // deleteLater, not delete, because this slot runs from the job's own ended signal.
    m_job->deleteLater();
    m_job = nullptr;
    deliver(probed);
}

// Only the first result is stored and emitted; any later call is ignored.
void AudioProbe::deliver(const AudioCheck &check)
{
    if (m_done)
        return;
    m_done = true;
    m_result = check;
    emit checked(check);
}

// Returns at once when the probe never started or already has a result. Otherwise a local event
// loop runs, delivering the queued result or ffprobe's output, until checked is emitted.
void AudioProbe::waitForChecked()
{
    if (!m_started || m_done)
        return;
    QEventLoop loop;
    connect(this, &AudioProbe::checked, &loop, &QEventLoop::quit);
    loop.exec();
}

// The direct checks run on the caller's thread without any event loop. Only when ffprobe is needed
// does AudioProbe block here, and its start runs the direct checks again, so libsndfile's reason
// is kept for the result.
AudioCheck CheckAudioFile(const QString &path, const QString &ffprobe)
{
    AudioCheck check;
    if (checkDirectly(path, check))
        return check;
    AudioProbe probe;
    probe.start(path, ffprobe);
    probe.waitForChecked();
    return probe.result();
}

// The extension is brought to a type name first, so ".M4A" matches a readable check of type "mp4".
bool HoldsType(const AudioCheck &check, const QString &ext)
{
    return check.readable && check.type == canonicalType(ext);
}

// The tolerance is 0.05 s plus 6144 samples at the lower of the two rates: 44100 Hz gives 0.05 +
// 0.139 = 0.189 s, and 8000 Hz gives 0.818 s. When either rate is 0 or less, the larger of the two
// rates and 8000 is used, e.g. 0 and 48000 give 0.178 s.
double LengthTolerance(const AudioCheck &source, const AudioCheck &result)
{
    int rate = std::min(source.sampleRate, result.sampleRate);
    if (rate <= 0)
        rate = std::max({source.sampleRate, result.sampleRate, 8000});
    return 0.05 + 6144.0 / double(rate);
}

// An empty string means the result passes. Readability is checked first, then the type, then the
// length: a 30.00 s source and a 30.25 s result at 44100 Hz differ by 0.25 s, more than 0.189 s,
// and give "the result lasts 30.25 s, the source 30.00 s".
QString ResultProblem(const AudioCheck &source, const AudioCheck &result, const QString &ext)
{
    if (!result.readable)
        return QStringLiteral("the result is no readable sound (%1)").arg(result.reason);
    if (!HoldsType(result, ext))
        return QStringLiteral("the result holds %1, not %2")
            .arg(result.type.toUpper(), canonicalType(ext).toUpper());
    const double difference = result.seconds - source.seconds;
    if (std::fabs(difference) <= LengthTolerance(source, result))
        return QString();
    return QStringLiteral("the result lasts %1 s, the source %2 s")
        .arg(result.seconds, 0, 'f', 2)
        .arg(source.seconds, 0, 'f', 2);
}
