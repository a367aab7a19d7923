// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "audio/AudioEngine.h"

#include "audio/AudioStreams.h"

#include <QCoreApplication>
#include <QHash>
#include <QMetaObject>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cstring>

namespace {

QString Tr(const char *text)
{
    return QCoreApplication::translate("MediaDevice", text);
}

// The audio threads live from their first use until the application object goes away: one
// for playback, one for capture and the writing of recordings, so that a slow disk never holds
// up playback.
struct AudioThreadState
{
    QThread threads[2];
    QObject *contexts[2] = {};
    QThreadPool files;
};

AudioThreadState *g_audio = nullptr;
bool g_audioShutDown = false;

void ShutDownAudioThread();

AudioThreadState *Audio()
{
    if (!g_audio && !g_audioShutDown) {
        g_audio = new AudioThreadState;
        for (int lane = 0; lane < 2; ++lane) {
            g_audio->threads[lane].setObjectName(lane == int(AudioLane::Playback)
                                                     ? QStringLiteral("wavorin-play")
                                                     : QStringLiteral("wavorin-capture"));
            g_audio->contexts[lane] = new QObject;
            g_audio->contexts[lane]->moveToThread(&g_audio->threads[lane]);
            g_audio->threads[lane].start(QThread::HighPriority);
        }
        g_audio->files.setMaxThreadCount(1);
        qAddPostRoutine(ShutDownAudioThread);
    }
    return g_audio;
}

} // namespace

// ---- capture hub ------------------------------------------------------------------------------

// One capture stream of one input in one format, feeding every recording on it. Captured sound
// passes through a ring that keeps the last seconds, so a recording can start at a sample that
// has already gone by: the one where the recording before it ended.
class CaptureHub : public QObject
{
public:
    CaptureHub(const QString &key, const QAudioFormat &format, std::unique_ptr<InputStream> input)
        : m_key(key), m_format(format), m_bytesPerFrame(format.bytesPerFrame()),
          m_input(std::move(input))
    {
        m_ringFrames = std::clamp<qint64>(qint64(format.sampleRate()) * 10, 4096,
                                          (qint64(16) << 20) / m_bytesPerFrame);
        m_ring.resize(size_t(m_ringFrames * m_bytesPerFrame));
        m_carry.resize(size_t(m_bytesPerFrame));
        m_recordings.reserve(8);
        m_idle.setSingleShot(true);
        m_idle.setInterval(2000);
        connect(&m_idle, &QTimer::timeout, this, &CaptureHub::closeWhenIdle);
        m_overdue.setSingleShot(true);
        m_overdue.setInterval(3000);
        connect(&m_overdue, &QTimer::timeout, this, &CaptureHub::endOverdue);
    }

    ~CaptureHub() override
    {
        for (const auto &rec : m_recordings)
            finalize(rec, Tr("The recording was cut off."));
        if (Hubs().value(m_key) == this)
            Hubs().remove(m_key);
    }

    static QHash<QString, CaptureHub *> &Hubs()
    {
        static QHash<QString, CaptureHub *> hubs;
        return hubs;
    }

    bool open(QString *error)
    {
        return m_input->start([this](const char *data, qint64 bytes) { take(data, bytes); },
                              [this](const QString &why) { fail(why); }, error);
    }

    void add(const std::shared_ptr<Recording> &rec, quint64 turn)
    {
        const bool handOver = turn == m_stopTurn;
        rec->hub = this;
        // On a stream opened for it, a recording takes everything from the stream's first frame.
        if (std::exchange(m_fresh, false))
            rec->start = 0;
        else
            rec->start = handOver ? std::max(m_stopCut, m_captured - m_ringFrames) : now();
        rec->next = rec->start;
        m_recordings.push_back(rec);
        m_idle.stop();
        deliver(*rec);
    }

    // The recording ends at this instant's sample; sound still on its way from the card is
    // written when it arrives, and then the file is completed.
    void end(const std::shared_ptr<Recording> &rec, quint64 turn)
    {
        rec->end = std::max(rec->next, now());
        m_stopTurn = turn;
        m_stopCut = rec->end;
        if (rec->next >= rec->end)
            remove(rec, {});
        else
            m_overdue.start();
    }

private:
    // The stream's frame of this instant, believed only within reason.
    qint64 now() const
    {
        return std::clamp(m_input->framesNow(), m_captured, m_captured + 2 * qint64(m_format.sampleRate()));
    }

    void remove(const std::shared_ptr<Recording> &rec, const QString &error)
    {
        finalize(rec, error);
        m_recordings.erase(std::remove(m_recordings.begin(), m_recordings.end(), rec),
                           m_recordings.end());
        if (m_recordings.empty())
            m_idle.start();
    }

    // The card has not brought the sound up to a recording's end in time: end it with what came.
    void endOverdue()
    {
        const auto recordings = m_recordings;
        for (const auto &rec : recordings) {
            if (rec->end != std::numeric_limits<qint64>::max() && rec->next < rec->end) {
                rec->end = rec->next;
                remove(rec, {});
            }
        }
    }

private:
    void take(const char *data, qint64 bytes)
    {
        while (bytes > 0) {
            if (m_carryBytes > 0 || bytes < m_bytesPerFrame) {
                const qint64 n = std::min<qint64>(m_bytesPerFrame - m_carryBytes, bytes);
                std::memcpy(m_carry.data() + m_carryBytes, data, size_t(n));
                m_carryBytes += n;
                data += n;
                bytes -= n;
                if (m_carryBytes == m_bytesPerFrame) {
                    append(m_carry.data(), 1);
                    m_carryBytes = 0;
                }
                continue;
            }
            const qint64 frames = bytes / m_bytesPerFrame;
            append(data, frames);
            data += frames * m_bytesPerFrame;
            bytes -= frames * m_bytesPerFrame;
        }
    }

    // Into the ring and on to every recording, in pieces the ring can hold while they are
    // written.
    void append(const char *data, qint64 frames)
    {
        while (frames > 0) {
            const qint64 piece = std::min(frames, m_ringFrames / 2);
            qint64 done = 0;
            while (done < piece) {
                const qint64 at = (m_captured + done) % m_ringFrames;
                const qint64 n = std::min(piece - done, m_ringFrames - at);
                std::memcpy(m_ring.data() + at * m_bytesPerFrame, data + done * m_bytesPerFrame,
                            size_t(n * m_bytesPerFrame));
                done += n;
            }
            m_captured += piece;
            data += piece * m_bytesPerFrame;
            frames -= piece;
            for (size_t i = 0; i < m_recordings.size();) {
                const bool written = deliver(*m_recordings[i]);
                if (written && m_recordings[i]->next < m_recordings[i]->end) {
                    ++i;
                    continue;
                }
                const std::shared_ptr<Recording> done = m_recordings[i];
                remove(done, written ? QString() : m_lastError);
            }
        }
    }

    // Writes what rec has not had yet; false when its file refused it.
    bool deliver(Recording &rec)
    {
        const qint64 oldest = m_captured - std::min(m_captured, m_ringFrames);
        if (rec.next < oldest)
            rec.next = oldest; // cannot happen within the ring's seconds
        const qint64 upTo = std::min(rec.end, m_captured);
        while (rec.next < upTo) {
            const qint64 at = rec.next % m_ringFrames;
            const qint64 n = std::min(upTo - rec.next, m_ringFrames - at);
            if (!rec.writer->write(m_ring.data() + at * m_bytesPerFrame, n, &m_lastError))
                return false;
            rec.next += n;
            rec.sinceHeader += n;
            rec.frames.store(rec.writer->frames(), std::memory_order_release);
        }
        // Twice a second the header catches up, so a killed program leaves a playable file.
        if (rec.sinceHeader >= m_format.sampleRate() / 2) {
            rec.writer->updateHeader();
            rec.sinceHeader = 0;
        }
        return true;
    }

    void finalize(const std::shared_ptr<Recording> &rec, const QString &error)
    {
        QString why = error;
        const bool closed = rec->writer->finish(why.isEmpty() ? &why : nullptr);
        rec->frames.store(rec->writer->frames(), std::memory_order_release);
        rec->hub = nullptr;
        rec->finalized.finish(closed && error.isEmpty(), why);
        rec->owner->poke();
    }

    void fail(const QString &why)
    {
        const auto recordings = std::move(m_recordings);
        m_recordings.clear();
        for (const auto &rec : recordings)
            finalize(rec, why);
        // The stream is inside its own call now; it goes when that has returned.
        if (Hubs().value(m_key) == this)
            Hubs().remove(m_key);
        deleteLater();
    }

    // Nobody has recorded for a while: the capture stream closes, and a new recording opens a
    // new hub.
    void closeWhenIdle()
    {
        if (!m_recordings.empty())
            return;
        if (Hubs().value(m_key) == this)
            Hubs().remove(m_key);
        m_input.reset();
        deleteLater();
    }

    QString m_key;
    QAudioFormat m_format;
    qint64 m_bytesPerFrame;
    std::unique_ptr<InputStream> m_input;
    std::vector<char> m_ring;
    qint64 m_ringFrames = 0;
    qint64 m_captured = 0;
    bool m_fresh = true;
    std::vector<char> m_carry;
    qint64 m_carryBytes = 0;
    std::vector<std::shared_ptr<Recording>> m_recordings;
    quint64 m_stopTurn = 0;
    qint64 m_stopCut = 0;
    QString m_lastError;
    QTimer m_idle;
    QTimer m_overdue;
};

namespace Capture {

bool Start(const std::shared_ptr<Recording> &rec, const QAudioFormat &format, quint64 turn,
           QString *error)
{
    QString deviceId;
    std::unique_ptr<InputStream> input = SoundCard::CreateInput(format, &deviceId, error);
    if (!input)
        return false;
    const QString key = QStringLiteral("%1|%2|%3|%4")
                            .arg(deviceId)
                            .arg(format.sampleRate())
                            .arg(format.channelCount())
                            .arg(int(format.sampleFormat()));
    CaptureHub *hub = CaptureHub::Hubs().value(key);
    if (!hub) {
        hub = new CaptureHub(key, format, std::move(input));
        hub->setParent(AudioThread::Context(AudioLane::Capture));
        if (!hub->open(error)) {
            delete hub;
            return false;
        }
        CaptureHub::Hubs().insert(key, hub);
    }
    hub->add(rec, turn);
    return true;
}

void Stop(const std::shared_ptr<Recording> &rec, quint64 turn)
{
    if (rec->hub)
        rec->hub->end(rec, turn);
}

} // namespace Capture

// ---- player -----------------------------------------------------------------------------------

Player::Player(std::shared_ptr<PlayLink> link) : m_link(std::move(link))
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(20);
    connect(&m_timer, &QTimer::timeout, this, &Player::tick);
}

Player::~Player() = default;

bool Player::start(const QString &path, qint64 from, qint64 to, QString *error)
{
    if (!m_reader.open(path, error))
        return false;
    const SoundInfo &info = m_reader.info();
    to = std::min(to, info.frames);
    from = std::clamp<qint64>(from, 0, to);
    if (from > 0 && !m_reader.seek(from)) {
        *error = Tr("The file cannot be played from this position.");
        return false;
    }
    QAudioFormat format;
    format.setSampleRate(info.sampleRate);
    format.setChannelCount(info.channels);
    m_shorts = SoundFiles::CaptureSampleFormat(info.format) == QAudioFormat::Int16
               && SoundFiles::IsWavContainer(info.format);
    format.setSampleFormat(m_shorts ? QAudioFormat::Int16 : QAudioFormat::Float);
    m_out = SoundCard::CreateOutput(format, error);
    if (!m_out || !m_out->start(error)) {
        m_out.reset();
        return false;
    }
    m_rate = info.sampleRate;
    m_bytesPerFrame = format.bytesPerFrame();
    m_from = from;
    m_content = to - from;
    m_bufferFrames = std::max<qint64>(m_rate / 10, 1024);
    m_buffer.assign(size_t(m_bufferFrames * m_bytesPerFrame), 0);
    m_link->frame.store(from);
    feed();
    m_timer.start();
    return true;
}

void Player::feed()
{
    qint64 room = m_out->bytesFree() / m_bytesPerFrame;
    while (room > 0 && m_fed < m_content) {
        const qint64 want = std::min({room, m_bufferFrames, m_content - m_fed});
        const qint64 got = m_shorts ? m_reader.readShort(reinterpret_cast<short *>(m_buffer.data()), want)
                                    : m_reader.readFloat(reinterpret_cast<float *>(m_buffer.data()), want);
        if (got <= 0) {
            m_content = m_fed; // the file ends before its header said
            break;
        }
        m_out->write(m_buffer.data(), got * m_bytesPerFrame);
        m_fed += got;
        room -= got;
    }
    // Silence behind the sound keeps the output running until the last sample is heard.
    const qint64 padding = m_out->bufferBytes() / m_bytesPerFrame + m_rate / 10;
    if (m_fed >= m_content && m_padded < padding && room > 0) {
        std::fill(m_buffer.begin(), m_buffer.end(), 0);
        while (room > 0 && m_padded < padding) {
            const qint64 n = std::min({room, m_bufferFrames, padding - m_padded});
            m_out->write(m_buffer.data(), n * m_bytesPerFrame);
            m_padded += n;
            room -= n;
        }
    }
}

void Player::tick()
{
    if (m_done)
        return;
    const QString failure = m_out->failure();
    if (!failure.isEmpty()) {
        finish(failure);
        return;
    }
    feed();
    const qint64 playedUs = m_out->playedUSecs();
    const qint64 heard = playedUs * m_rate / 1000000;
    m_link->frame.store(m_from + std::min(heard, m_content), std::memory_order_release);
    if (m_fed >= m_content && playedUs >= m_content * 1000000 / m_rate + m_out->drainMarginUSecs()) {
        finish({});
        return;
    }
    // A card that takes nothing for five seconds has gone away.
    m_stalledTicks = heard == m_heard ? m_stalledTicks + 1 : 0;
    m_heard = heard;
    if (m_stalledTicks * m_timer.interval() > 5000)
        finish(Tr("The sound card stopped playing."));
}

void Player::pause()
{
    if (m_done || m_paused)
        return;
    m_paused = true;
    m_timer.stop();
    m_out->suspend();
    const qint64 heard = m_out->playedUSecs() * m_rate / 1000000;
    m_link->frame.store(m_from + std::min(heard, m_content), std::memory_order_release);
}

void Player::resume()
{
    if (m_done || !m_paused)
        return;
    m_paused = false;
    m_stalledTicks = 0;
    m_out->resume();
    m_timer.start();
}

void Player::stop()
{
    if (m_done)
        return;
    m_done = true;
    m_timer.stop();
    if (!m_paused) {
        const qint64 heard = m_out->playedUSecs() * m_rate / 1000000;
        m_link->frame.store(m_from + std::min(heard, m_content), std::memory_order_release);
    }
    m_out.reset();
}

void Player::finish(const QString &error)
{
    m_done = true;
    m_timer.stop();
    if (error.isEmpty())
        m_link->frame.store(m_from + m_content, std::memory_order_release);
    m_link->error = error;
    m_link->finished.store(true, std::memory_order_release);
    m_out.reset();
    m_link->owner->poke();
}

// ---- threads and hand-backs -------------------------------------------------------------------

namespace {
void ShutDownAudioThread()
{
    AudioThreadState *audio = g_audio;
    if (!audio)
        return;
    for (int lane = 0; lane < 2; ++lane) {
        QObject *context = audio->contexts[lane];
        QMetaObject::invokeMethod(context, [context] { delete context; }, Qt::BlockingQueuedConnection);
        audio->threads[lane].quit();
        audio->threads[lane].wait();
    }
    audio->files.waitForDone();
    g_audio = nullptr;
    g_audioShutDown = true;
    delete audio;
}
} // namespace

namespace AudioThread {

void Post(AudioLane lane, std::function<void()> f)
{
    if (AudioThreadState *audio = Audio())
        QMetaObject::invokeMethod(audio->contexts[int(lane)], std::move(f), Qt::QueuedConnection);
}

void Run(AudioLane lane, const std::function<void()> &f)
{
    AudioThreadState *audio = Audio();
    if (!audio)
        return;
    if (QThread::currentThread() == &audio->threads[int(lane)])
        f();
    else
        QMetaObject::invokeMethod(audio->contexts[int(lane)], f, Qt::BlockingQueuedConnection);
}

void RunFileJob(std::function<void()> f)
{
    if (AudioThreadState *audio = Audio())
        audio->files.start(std::move(f));
    else
        f();
}

QObject *Context(AudioLane lane)
{
    AudioThreadState *audio = Audio();
    return audio ? audio->contexts[int(lane)] : nullptr;
}

} // namespace AudioThread

void Completion::finish(bool ok, const QString &error)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_finished = true;
        m_ok = ok;
        m_error = error;
    }
    m_done.notify_all();
}

bool Completion::isDone() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_finished;
}

bool Completion::wait(int ms) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (ms < 0) {
        m_done.wait(lock, [this] { return m_finished; });
        return true;
    }
    return m_done.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_finished; });
}

bool Completion::ok() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_ok;
}

QString Completion::error() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_error;
}

void OwnerLink::detach()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_owner = nullptr;
}

void OwnerLink::poke()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_owner)
        QMetaObject::invokeMethod(m_owner, m_onPoke, Qt::QueuedConnection);
}
