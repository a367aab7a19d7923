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

} // namespace

// ---- capture hub ------------------------------------------------------------------------------

// One capture stream of one input in one format, feeding every recording on it. Captured sound
// passes through a ring that keeps the last seconds, so a recording can start at a sample that
// has already gone by: the one where the recording before it ended.
class CaptureHub : public QObject
{
public:
    CaptureHub(QHash<QString, CaptureHub *> &hubs, quint64 serial, const QString &key,
               const QAudioFormat &format, std::unique_ptr<InputStream> input)
        : m_hubs(hubs), m_serial(serial), m_key(key), m_format(format),
          m_bytesPerFrame(format.bytesPerFrame()), m_input(std::move(input))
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
        forget();
    }

    bool open(QString *error)
    {
        return m_input->start([this](const char *data, qint64 bytes) { take(data, bytes); },
                              [this](const QString &why) { fail(why); }, error);
    }

    void add(const std::shared_ptr<Recording> &rec, const HandOver &handOver)
    {
        rec->hub = this;
        rec->stream = m_serial;
        // A recording handed over from one that ended on this stream begins at the sample where
        // that one ended, as far back as the ring reaches; on a stream opened for it, a recording
        // takes everything from the stream's first frame.
        const Recording *from = handOver.from().get();
        const bool fresh = std::exchange(m_fresh, false);
        if (from && from->stream == m_serial && from->end != std::numeric_limits<qint64>::max())
            rec->start = std::max(from->end, m_captured - m_ringFrames);
        else
            rec->start = fresh ? 0 : now();
        rec->next = rec->start;
        m_recordings.push_back(rec);
        m_idle.stop();
        deliver(*rec);
    }

    // The recording goes at once, without the sound still on its way.
    void drop(const std::shared_ptr<Recording> &rec) { remove(rec, {}); }

    // The recording ends at this instant's sample; sound still on its way from the card is
    // written when it arrives, and then the file is completed.
    void end(const std::shared_ptr<Recording> &rec)
    {
        rec->end = std::max(rec->next, now());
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
            for (const auto &rec : m_recordings)
                rec->levels.feed(data, piece, m_format.sampleFormat(), m_format.channelCount());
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
        forget();
        deleteLater();
    }

    // Nobody has recorded for a while: the capture stream closes, and a new recording opens a
    // new hub.
    void closeWhenIdle()
    {
        if (!m_recordings.empty())
            return;
        forget();
        m_input.reset();
        deleteLater();
    }

    // A hub that has failed or closed takes no new recordings: the next one opens a new hub.
    void forget()
    {
        if (m_hubs.value(m_key) == this)
            m_hubs.remove(m_key);
    }

    QHash<QString, CaptureHub *> &m_hubs;
    quint64 m_serial;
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
    QString m_lastError;
    QTimer m_idle;
    QTimer m_overdue;
};

// ---- engine -----------------------------------------------------------------------------------

namespace {
// How long the engine's end waits for each of its threads.
constexpr int ThreadEndBoundMs = 5000;
constexpr int FileJobsEndBoundMs = 30000;

// A command handed to an audio thread that the user-interface thread waits for: it runs only
// if the thread takes it before the waiter gives up.
struct Handed
{
    std::mutex mutex;
    std::condition_variable changed;
    bool taken = false;
    bool done = false;
    bool abandoned = false;
};
} // namespace

struct AudioEngine::Private
{
    QThread threads[2];
    QObject *contexts[2] = {};
    // Held apart so that a pool still busy at the end can be left to the process's exit.
    std::unique_ptr<QThreadPool> files = std::make_unique<QThreadPool>();
    // Capture thread only.
    QHash<QString, CaptureHub *> hubs;
    quint64 nextStream = 1;
};

AudioEngine::AudioEngine() : d(std::make_unique<Private>())
{
    for (int lane = 0; lane < 2; ++lane) {
        d->threads[lane].setObjectName(lane == int(AudioLane::Playback) ? QStringLiteral("wavorin-play")
                                                                        : QStringLiteral("wavorin-capture"));
        d->contexts[lane] = new QObject;
        d->contexts[lane]->moveToThread(&d->threads[lane]);
        d->threads[lane].start(QThread::HighPriority);
    }
    d->files->setMaxThreadCount(1);
}

AudioEngine::~AudioEngine()
{
    for (int lane = 0; lane < 2; ++lane) {
        // The context takes the players and hubs with it on their own thread; a hub completes
        // the side files of the recordings still running.
        // The thread ends itself once that is done, after every command handed to it before.
        QObject *context = d->contexts[lane];
        QMetaObject::invokeMethod(
            context,
            [context] {
                delete context;
                QThread::currentThread()->quit();
            },
            Qt::QueuedConnection);
    }
    bool ended = true;
    for (int lane = 0; lane < 2; ++lane)
        ended = d->threads[lane].wait(ThreadEndBoundMs) && ended;
    if (!d->files->waitForDone(FileJobsEndBoundMs)) {
        // A save still copying: it finishes on its own or ends with the process, and either
        // way the recording's side file stays until a commit has replaced it.
        (void)d->files.release();
    }
    if (!ended) {
        // A thread stuck in the sound server cannot be ended safely from here.
        (void)d.release();
    }
}

void AudioEngine::post(AudioLane lane, std::function<void()> f)
{
    QMetaObject::invokeMethod(d->contexts[int(lane)], std::move(f), Qt::QueuedConnection);
}

bool AudioEngine::run(AudioLane lane, std::function<void()> f, std::function<void()> late)
{
    if (QThread::currentThread() == &d->threads[int(lane)]) {
        f();
        return true;
    }
    auto handed = std::make_shared<Handed>();
    QMetaObject::invokeMethod(
        d->contexts[int(lane)],
        [handed, f = std::move(f), late = std::move(late)] {
            {
                std::lock_guard<std::mutex> lock(handed->mutex);
                if (handed->abandoned)
                    return;
                handed->taken = true;
            }
            f();
            bool undo = false;
            {
                std::lock_guard<std::mutex> lock(handed->mutex);
                handed->done = true;
                undo = handed->abandoned;
            }
            handed->changed.notify_all();
            if (undo && late)
                late();
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(handed->mutex);
    if (!handed->changed.wait_for(lock, std::chrono::milliseconds(CommandBoundMs), [&] { return handed->done; })) {
        handed->abandoned = true;
        return false;
    }
    return true;
}

void AudioEngine::runFileJob(std::function<void()> f)
{
    d->files->start(std::move(f));
}

QObject *AudioEngine::context(AudioLane lane) const
{
    return d->contexts[int(lane)];
}

bool AudioEngine::startCapture(const std::shared_ptr<Recording> &rec, const QAudioFormat &format,
                               const HandOver &handOver, QString *error)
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
    CaptureHub *hub = d->hubs.value(key);
    if (!hub) {
        hub = new CaptureHub(d->hubs, d->nextStream++, key, format, std::move(input));
        hub->setParent(context(AudioLane::Capture));
        if (!hub->open(error)) {
            delete hub;
            return false;
        }
        d->hubs.insert(key, hub);
    }
    hub->add(rec, handOver);
    return true;
}

void AudioEngine::stopCapture(const std::shared_ptr<Recording> &rec)
{
    if (rec->hub)
        rec->hub->end(rec);
}

void AudioEngine::dropCapture(const std::shared_ptr<Recording> &rec)
{
    if (rec->hub)
        rec->hub->drop(rec);
}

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
    m_channels = info.channels;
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
        m_link->levels.feed(m_buffer.data(), got, m_shorts ? QAudioFormat::Int16 : QAudioFormat::Float, m_channels);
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

// ---- hand-backs -------------------------------------------------------------------------------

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
