// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "audio/AudioStreams.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QAudioSource>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QIODevice>
#include <QMediaDevices>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

QString Tr(const char *text)
{
    return QCoreApplication::translate("MediaDevice", text);
}

// ---- the real card ----------------------------------------------------------------------------

// When the sound server goes away, Qt closes the stream and deletes the device that start()
// returned: it is held through a guarded pointer and never used once it has gone.
class QtOutputStream final : public OutputStream
{
public:
    QtOutputStream(const QAudioDevice &device, const QAudioFormat &format)
        : m_device(device), m_format(format)
    {
    }

    ~QtOutputStream() override
    {
        if (m_sink) {
            m_sink->stop();
            // The sink's own clean-up runs events; let it do that outside our call stack.
            m_sink->deleteLater();
        }
    }

    bool start(QString *error) override
    {
        m_sink = new QAudioSink(m_device, m_format);
        m_io = m_sink->start();
        if (!m_io || m_sink->error() != QAudio::NoError) {
            *error = Tr("The sound card could not be opened for playback.");
            return false;
        }
        return true;
    }

    qint64 bytesFree() override { return broken() ? 0 : m_sink->bytesFree(); }
    qint64 write(const char *data, qint64 bytes) override { return broken() ? 0 : m_io->write(data, bytes); }
    qint64 playedUSecs() override
    {
        // A closed sink counts from 0 again: what was heard before it broke stays heard.
        if (!broken())
            m_played = m_sink->processedUSecs();
        return m_played;
    }
    qint64 bufferBytes() const override { return m_sink->bufferSize(); }
    // The sound server's idea of what has been heard runs slightly ahead of the speaker.
    qint64 drainMarginUSecs() const override { return 60000; }
    void suspend() override
    {
        if (!broken())
            m_sink->suspend();
    }
    void resume() override
    {
        if (!broken())
            m_sink->resume();
    }

    QString failure() const override
    {
        if (broken())
            return Tr("The sound card stopped playing.");
        return {};
    }

private:
    bool broken() const
    {
        return !m_io || (m_sink->state() == QAudio::StoppedState && m_sink->error() != QAudio::NoError);
    }

    QAudioDevice m_device;
    QAudioFormat m_format;
    QAudioSink *m_sink = nullptr;
    QPointer<QIODevice> m_io;
    qint64 m_played = 0;
};

// The same holds for the source: its device goes with the sound server, and the stream's clock
// is not asked once the stream has broken.
class QtInputStream final : public QObject, public InputStream
{
public:
    QtInputStream(const QAudioDevice &device, const QAudioFormat &format)
        : m_device(device), m_format(format), m_buffer(size_t(format.bytesForDuration(200000)))
    {
    }

    ~QtInputStream() override
    {
        if (m_source) {
            m_source->disconnect(this);
            if (m_io)
                m_io->disconnect(this);
            m_source->stop();
            m_source->deleteLater();
        }
    }

    bool start(Consumer consumer, Failure failure, QString *error) override
    {
        m_consumer = std::move(consumer);
        m_failure = std::move(failure);
        m_source = new QAudioSource(m_device, m_format);
        m_io = m_source->start();
        if (!m_io || m_source->error() != QAudio::NoError) {
            *error = Tr("The sound card could not be opened for recording.");
            return false;
        }
        connect(m_io, &QIODevice::readyRead, this, &QtInputStream::drain);
        connect(m_source, &QAudioSource::stateChanged, this, [this](QAudio::State state) {
            if (state != QAudio::StoppedState || m_source->error() == QAudio::NoError)
                return;
            m_broken = true;
            if (m_failure) {
                Failure f = std::move(m_failure);
                m_failure = nullptr;
                f(Tr("The sound card stopped recording."));
            }
        });
        return true;
    }

    // The sound server's clock of the stream: what it has recorded, in our hands or not yet.
    qint64 framesNow() override
    {
        if (m_source && !m_broken && m_io)
            m_frames = m_source->processedUSecs() * m_format.sampleRate() / 1000000;
        return m_frames;
    }

private:
    void drain()
    {
        while (m_io) {
            const qint64 n = m_io->read(m_buffer.data(), qint64(m_buffer.size()));
            if (n <= 0)
                return;
            m_consumer(m_buffer.data(), n);
        }
    }

    QAudioDevice m_device;
    QAudioFormat m_format;
    QAudioSource *m_source = nullptr;
    QPointer<QIODevice> m_io;
    std::vector<char> m_buffer;
    Consumer m_consumer;
    Failure m_failure;
    bool m_broken = false;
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

std::unique_ptr<OutputStream> CreateOutput(const QAudioFormat &format, QString *error)
{
    if (VirtualChosen())
        return std::make_unique<VirtualOutputStream>(format);
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        *error = Tr("No sound card for playback was found.");
        return nullptr;
    }
    return std::make_unique<QtOutputStream>(device, format);
}

std::unique_ptr<InputStream> CreateInput(const QAudioFormat &format, QString *deviceId, QString *error)
{
    if (VirtualChosen()) {
        *deviceId = QStringLiteral("virtual");
        return std::make_unique<VirtualInputStream>(format);
    }
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) {
        *error = Tr("No sound card for recording was found.");
        return nullptr;
    }
    *deviceId = QString::fromUtf8(device.id());
    return std::make_unique<QtInputStream>(device, format);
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
