// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "audio/AudioStreams.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <pulse/pulseaudio.h>
#include <pulse/rtclock.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <vector>

namespace {

QString Tr(const char *text)
{
    return QCoreApplication::translate("MediaDevice", text);
}

// ---- the real card ----------------------------------------------------------------------------

// The sound server (PulseAudio, or PipeWire's PulseAudio service) is spoken to directly: the
// toolkit's engine connects once per process and stops trying a few seconds after the server
// has gone, so a server restarted later would be lost until the program restarts. Here every
// stream makes its own connection when it starts, with the server's default devices of that
// moment: once the server is back, the next playback or recording finds it.

constexpr int ServerBoundMs = 3000; // connecting and opening a stream, at most

pa_sample_format_t PulseFormat(QAudioFormat::SampleFormat format)
{
    switch (format) {
    case QAudioFormat::UInt8: return PA_SAMPLE_U8;
    case QAudioFormat::Int32: return PA_SAMPLE_S32LE;
    case QAudioFormat::Float: return PA_SAMPLE_FLOAT32LE;
    default: return PA_SAMPLE_S16LE;
    }
}

// One connection to the server with its own main-loop thread, for one stream. Its callbacks
// run on that thread with the loop's lock held; everything else takes the lock.
class PulseConnection
{
public:
    PulseConnection() = default;
    PulseConnection(const PulseConnection &) = delete;
    PulseConnection &operator=(const PulseConnection &) = delete;
    ~PulseConnection() { close(); }

    // Connects; false when no server answers within the bound.
    bool open(const char *name)
    {
        m_loop = pa_threaded_mainloop_new();
        if (!m_loop)
            return false;
        m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), name);
        if (!m_context)
            return false;
        pa_context_set_state_callback(m_context, &PulseConnection::wake, this);
        if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            return false;
        if (pa_threaded_mainloop_start(m_loop) < 0)
            return false;
        m_running = true;
        Locked lock(*this);
        return waitUntil([this] {
            const pa_context_state_t state = pa_context_get_state(m_context);
            return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
        }) && pa_context_get_state(m_context) == PA_CONTEXT_READY;
    }

    // Ends the stream and the connection; no callback runs after it.
    void close(pa_stream *stream = nullptr)
    {
        if (m_running) {
            pa_threaded_mainloop_lock(m_loop);
            if (stream) {
                pa_stream_set_state_callback(stream, nullptr, nullptr);
                pa_stream_set_read_callback(stream, nullptr, nullptr);
                pa_stream_disconnect(stream);
            }
        }
        if (stream)
            pa_stream_unref(stream);
        if (m_context) {
            pa_context_set_state_callback(m_context, nullptr, nullptr);
            pa_context_disconnect(m_context);
            pa_context_unref(m_context);
            m_context = nullptr;
        }
        if (m_running) {
            pa_threaded_mainloop_unlock(m_loop);
            pa_threaded_mainloop_stop(m_loop);
            m_running = false;
        }
        if (m_loop) {
            pa_threaded_mainloop_free(m_loop);
            m_loop = nullptr;
        }
    }

    pa_context *context() const { return m_context; }
    bool alive() const { return m_context && PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context)); }

    // Holds the loop's lock for a scope.
    class Locked
    {
    public:
        explicit Locked(PulseConnection &c) : m_loop(c.m_running ? c.m_loop : nullptr)
        {
            if (m_loop)
                pa_threaded_mainloop_lock(m_loop);
        }
        ~Locked()
        {
            if (m_loop)
                pa_threaded_mainloop_unlock(m_loop);
        }

    private:
        pa_threaded_mainloop *m_loop;
    };

    // With the lock held: waits until done, at most the bound; whether it is done.
    bool waitUntil(const std::function<bool()> &done)
    {
        bool late = false;
        struct Alarm { PulseConnection *c; bool *late; } alarm{this, &late};
        pa_time_event *event = pa_context_rttime_new(
            m_context, pa_rtclock_now() + pa_usec_t(ServerBoundMs) * 1000,
            [](pa_mainloop_api *, pa_time_event *, const struct timeval *, void *user) {
                auto *a = static_cast<Alarm *>(user);
                *a->late = true;
                pa_threaded_mainloop_signal(a->c->m_loop, 0);
            },
            &alarm);
        while (!done() && !late)
            pa_threaded_mainloop_wait(m_loop);
        if (event)
            pa_threaded_mainloop_get_api(m_loop)->time_free(event);
        return done();
    }

    static void wake(pa_context *, void *user)
    {
        pa_threaded_mainloop_signal(static_cast<PulseConnection *>(user)->m_loop, 0);
    }
    static void wakeStream(pa_stream *, void *user) { wake(nullptr, user); }

    // Opens stream on the default device and waits until it runs; false when it does not.
    bool connectStream(pa_stream *stream, bool playback, const pa_buffer_attr &attr)
    {
        const auto flags = pa_stream_flags_t(PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE
                                             | PA_STREAM_ADJUST_LATENCY);
        const int started = playback ? pa_stream_connect_playback(stream, nullptr, &attr, flags, nullptr, nullptr)
                                     : pa_stream_connect_record(stream, nullptr, &attr, flags);
        if (started < 0)
            return false;
        return waitUntil([stream] {
                   const pa_stream_state_t state = pa_stream_get_state(stream);
                   return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
               })
               && pa_stream_get_state(stream) == PA_STREAM_READY;
    }

private:
    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    bool m_running = false;
};

class PulseOutputStream final : public OutputStream
{
public:
    explicit PulseOutputStream(const QAudioFormat &format) : m_format(format) {}
    ~PulseOutputStream() override { m_server.close(m_stream); }

    bool start(QString *error) override
    {
        if (!m_server.open("Wavorin")) {
            *error = Tr("No sound card for playback was found.");
            return false;
        }
        PulseConnection::Locked lock(m_server);
        const pa_sample_spec spec{PulseFormat(m_format.sampleFormat()), uint32_t(m_format.sampleRate()),
                                  uint8_t(m_format.channelCount())};
        m_stream = pa_stream_new(m_server.context(), "Playback", &spec, nullptr);
        if (!m_stream) {
            *error = Tr("The sound card could not be opened for playback.");
            return false;
        }
        pa_stream_set_state_callback(m_stream, &PulseConnection::wakeStream, &m_server);
        pa_buffer_attr attr;
        attr.maxlength = uint32_t(-1);
        attr.tlength = uint32_t(pa_usec_to_bytes(100000, &spec));
        attr.prebuf = uint32_t(-1);
        attr.minreq = uint32_t(-1);
        attr.fragsize = uint32_t(-1);
        if (!m_server.connectStream(m_stream, true, attr)) {
            *error = Tr("The sound card could not be opened for playback.");
            return false;
        }
        if (const pa_buffer_attr *granted = pa_stream_get_buffer_attr(m_stream))
            m_bufferBytes = granted->tlength;
        return true;
    }

    qint64 bytesFree() override
    {
        PulseConnection::Locked lock(m_server);
        if (broken())
            return 0;
        const size_t n = pa_stream_writable_size(m_stream);
        return n == size_t(-1) ? 0 : qint64(n);
    }

    qint64 write(const char *data, qint64 bytes) override
    {
        PulseConnection::Locked lock(m_server);
        if (broken() || pa_stream_write(m_stream, data, size_t(bytes), nullptr, 0, PA_SEEK_RELATIVE) < 0)
            return 0;
        m_written += bytes;
        return bytes;
    }

    qint64 playedUSecs() override
    {
        PulseConnection::Locked lock(m_server);
        pa_usec_t usec = 0;
        // Before the first timing news, and once the stream has broken, what was heard stays.
        if (!broken() && pa_stream_get_time(m_stream, &usec) == 0) {
            const qint64 writtenUs = m_written / m_format.bytesPerFrame() * 1000000 / m_format.sampleRate();
            m_played = std::max(m_played, std::min(qint64(usec), writtenUs));
        }
        return m_played;
    }

    qint64 bufferBytes() const override { return m_bufferBytes; }
    // The server's idea of what has been heard runs slightly ahead of the speaker.
    qint64 drainMarginUSecs() const override { return 60000; }
    void suspend() override { cork(1); }
    void resume() override { cork(0); }

    QString failure() const override
    {
        PulseConnection::Locked lock(const_cast<PulseConnection &>(m_server));
        return broken() ? Tr("The sound card stopped playing.") : QString();
    }

private:
    bool broken() const
    {
        return !m_stream || !m_server.alive() || !PA_STREAM_IS_GOOD(pa_stream_get_state(m_stream));
    }

    void cork(int on)
    {
        PulseConnection::Locked lock(m_server);
        if (broken())
            return;
        if (pa_operation *op = pa_stream_cork(m_stream, on, nullptr, nullptr))
            pa_operation_unref(op);
    }

    QAudioFormat m_format;
    PulseConnection m_server;
    pa_stream *m_stream = nullptr;
    qint64 m_bufferBytes = 0;
    qint64 m_written = 0;
    qint64 m_played = 0;
};

// The server delivers on its loop's thread; the sound is collected there and handed to the
// consumer on the capture thread, where this object lives.
class PulseInputStream final : public QObject, public InputStream
{
public:
    explicit PulseInputStream(const QAudioFormat &format) : m_format(format)
    {
        // Room for two seconds, so that delivery does not allocate while the capture thread is busy.
        m_pending.reserve(size_t(format.bytesForDuration(2000000)));
        m_taking.reserve(m_pending.capacity());
    }

    ~PulseInputStream() override { m_server.close(m_stream); }

    bool start(Consumer consumer, Failure failure, QString *error) override
    {
        m_consumer = std::move(consumer);
        m_failure = std::move(failure);
        if (!m_server.open("Wavorin")) {
            *error = Tr("No sound card for recording was found.");
            return false;
        }
        PulseConnection::Locked lock(m_server);
        const pa_sample_spec spec{PulseFormat(m_format.sampleFormat()), uint32_t(m_format.sampleRate()),
                                  uint8_t(m_format.channelCount())};
        m_stream = pa_stream_new(m_server.context(), "Recording", &spec, nullptr);
        if (!m_stream) {
            *error = Tr("The sound card could not be opened for recording.");
            return false;
        }
        pa_stream_set_state_callback(m_stream, &PulseInputStream::stateChanged, this);
        pa_stream_set_read_callback(m_stream, &PulseInputStream::readable, this);
        pa_buffer_attr attr;
        attr.maxlength = uint32_t(-1);
        attr.tlength = uint32_t(-1);
        attr.prebuf = uint32_t(-1);
        attr.minreq = uint32_t(-1);
        // Small pieces keep the meter and the file close behind the sound.
        attr.fragsize = uint32_t(pa_usec_to_bytes(20000, &spec));
        if (!m_server.connectStream(m_stream, false, attr)) {
            *error = Tr("The sound card could not be opened for recording.");
            return false;
        }
        m_started = true;
        return true;
    }

    // The server's clock of the stream: what it has recorded, in our hands or not yet.
    qint64 framesNow() override
    {
        PulseConnection::Locked lock(m_server);
        pa_usec_t usec = 0;
        if (m_stream && m_server.alive() && PA_STREAM_IS_GOOD(pa_stream_get_state(m_stream))
            && pa_stream_get_time(m_stream, &usec) == 0)
            m_frames = std::max(m_frames, qint64(usec) * m_format.sampleRate() / 1000000);
        return m_frames;
    }

private:
    // Loop thread, lock held.
    static void readable(pa_stream *stream, size_t, void *user)
    {
        auto *self = static_cast<PulseInputStream *>(user);
        {
            std::lock_guard<std::mutex> guard(self->m_mutex);
            while (pa_stream_readable_size(stream) > 0) {
                const void *data = nullptr;
                size_t bytes = 0;
                if (pa_stream_peek(stream, &data, &bytes) < 0 || bytes == 0)
                    break;
                if (data)
                    self->m_pending.insert(self->m_pending.end(), static_cast<const char *>(data),
                                           static_cast<const char *>(data) + bytes);
                else
                    self->m_pending.resize(self->m_pending.size() + bytes, 0); // a gap the server reports
                pa_stream_drop(stream);
            }
        }
        if (!self->m_drainPosted.exchange(true))
            QMetaObject::invokeMethod(self, [self] { self->drain(); }, Qt::QueuedConnection);
    }

    static void stateChanged(pa_stream *stream, void *user)
    {
        auto *self = static_cast<PulseInputStream *>(user);
        PulseConnection::wake(nullptr, &self->m_server);
        if (self->m_started && !PA_STREAM_IS_GOOD(pa_stream_get_state(stream)))
            QMetaObject::invokeMethod(self, [self] { self->fail(); }, Qt::QueuedConnection);
    }

    // Capture thread.
    void drain()
    {
        m_drainPosted = false;
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            std::swap(m_pending, m_taking);
        }
        if (!m_taking.empty())
            m_consumer(m_taking.data(), qint64(m_taking.size()));
        m_taking.clear();
    }

    void fail()
    {
        drain();
        if (m_failure) {
            Failure f = std::move(m_failure);
            m_failure = nullptr;
            f(Tr("The sound card stopped recording."));
        }
    }

    QAudioFormat m_format;
    PulseConnection m_server;
    pa_stream *m_stream = nullptr;
    bool m_started = false;
    std::mutex m_mutex;
    std::vector<char> m_pending; // filled on the loop's thread
    std::vector<char> m_taking;  // handed over on the capture thread
    std::atomic<bool> m_drainPosted{false};
    Consumer m_consumer;
    Failure m_failure;
    qint64 m_frames = 0;
};

// ---- the virtual card -------------------------------------------------------------------------

// A steady clock that can be held: the frames of sound time that have passed while running.
class SoundClock
{
public:
    explicit SoundClock(int rate) : m_rate(rate) { m_clock.start(); }
    qint64 frames() const
    {
        const qint64 ns = m_heldNs + (m_running ? m_clock.nsecsElapsed() : 0);
        return ns * m_rate / 1000000000;
    }
    void hold()
    {
        if (m_running)
            m_heldNs += m_clock.nsecsElapsed();
        m_running = false;
    }
    void run()
    {
        if (!m_running)
            m_clock.restart();
        m_running = true;
    }

private:
    QElapsedTimer m_clock;
    qint64 m_heldNs = 0;
    bool m_running = true;
    int m_rate;
};

class VirtualOutputStream final : public OutputStream
{
public:
    explicit VirtualOutputStream(const QAudioFormat &format)
        : m_bytesPerFrame(format.bytesPerFrame()), m_rate(format.sampleRate()), m_clock(m_rate)
    {
    }

    bool start(QString *) override { return true; }

    qint64 bytesFree() override
    {
        const qint64 room = m_clock.frames() + bufferFrames() - m_writtenFrames;
        return std::max<qint64>(0, room) * m_bytesPerFrame;
    }

    qint64 write(const char *, qint64 bytes) override
    {
        m_writtenFrames += bytes / m_bytesPerFrame;
        return bytes;
    }

    qint64 playedUSecs() override
    {
        return std::min(m_writtenFrames, m_clock.frames()) * 1000000 / m_rate;
    }

    qint64 bufferBytes() const override { return bufferFrames() * m_bytesPerFrame; }
    qint64 drainMarginUSecs() const override { return 0; }
    void suspend() override { m_clock.hold(); }
    void resume() override { m_clock.run(); }
    QString failure() const override { return {}; }

private:
    // Like a sound server, the card takes a tenth of a second ahead of what it plays.
    qint64 bufferFrames() const { return m_rate / 10; }

    int m_bytesPerFrame;
    int m_rate;
    SoundClock m_clock;
    qint64 m_writtenFrames = 0;
};

class VirtualInputStream final : public QObject, public InputStream
{
public:
    explicit VirtualInputStream(const QAudioFormat &format)
        : m_format(format), m_clock(format.sampleRate())
    {
        // Room for a second of sound, so that a late tick never allocates.
        m_buffer.resize(size_t(format.bytesForFrames(format.sampleRate())));
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, &VirtualInputStream::tick);
    }

    bool start(Consumer consumer, Failure, QString *) override
    {
        m_consumer = std::move(consumer);
        m_clock = SoundClock(m_format.sampleRate());
        m_timer.start();
        return true;
    }

    qint64 framesNow() override { return m_clock.frames(); }

private:
    void tick()
    {
        const int channels = m_format.channelCount();
        const int bytesPerSample = m_format.bytesPerSample();
        const qint64 maxFrames = qint64(m_buffer.size()) / m_format.bytesPerFrame();
        qint64 due = m_clock.frames() - m_frames;
        while (due > 0) {
            const qint64 n = std::min(due, maxFrames);
            char *p = m_buffer.data();
            for (qint64 s = m_frames * channels, end = (m_frames + n) * channels; s < end; ++s) {
                SoundCard::VirtualSample(s, m_format.sampleFormat(), p);
                p += bytesPerSample;
            }
            m_frames += n;
            due -= n;
            m_consumer(m_buffer.data(), n * m_format.bytesPerFrame());
        }
    }

    QAudioFormat m_format;
    SoundClock m_clock;
    QTimer m_timer;
    std::vector<char> m_buffer;
    qint64 m_frames = 0;
    Consumer m_consumer;
};

} // namespace

namespace SoundCard {

bool VirtualChosen()
{
    return qgetenv("WAVORIN_AUDIO") == "virtual";
}

std::unique_ptr<OutputStream> CreateOutput(const QAudioFormat &format, QString *)
{
    if (VirtualChosen())
        return std::make_unique<VirtualOutputStream>(format);
    // Whether a server answers shows when the stream starts.
    return std::make_unique<PulseOutputStream>(format);
}

std::unique_ptr<InputStream> CreateInput(const QAudioFormat &format, QString *deviceId, QString *error)
{
    if (VirtualChosen()) {
        *deviceId = QStringLiteral("virtual");
        return std::make_unique<VirtualInputStream>(format);
    }
    Q_UNUSED(error);
    // One capture stream per server and input: the input is the server's default source.
    *deviceId = QString::fromLocal8Bit(qgetenv("PULSE_SERVER")) + QStringLiteral("|default");
    return std::make_unique<PulseInputStream>(format);
}

void VirtualSample(qint64 index, QAudioFormat::SampleFormat format, char *out)
{
    // A counter over all samples: any sample lost or doubled breaks the count.
    switch (format) {
    case QAudioFormat::Int32: {
        const qint32 v = qint32(quint32(index));
        std::memcpy(out, &v, 4);
        break;
    }
    case QAudioFormat::Float: {
        const float v = float(int(index & 0xFFFF) - 32768) / 32768.0f;
        std::memcpy(out, &v, 4);
        break;
    }
    case QAudioFormat::UInt8:
        *out = char(index & 0xFF);
        break;
    default: {
        const qint16 v = qint16(quint16(index & 0xFFFF));
        std::memcpy(out, &v, 2);
        break;
    }
    }
}

} // namespace SoundCard
