// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QAudioFormat>
#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

// The sound card as the engine sees it: a stream of samples out and a stream in. Two cards
// exist: the real one through Qt Multimedia, and a virtual one chosen only by the environment
// variable WAVORIN_AUDIO=virtual, which plays at real-time pace and captures a known signal.
// Streams are created, used and destroyed on one audio thread.

/// Sound going out to the card, written in pushes.
class OutputStream
{
public:
    virtual ~OutputStream() = default;
    virtual bool start(QString *error) = 0;
    /// Bytes the stream takes now without blocking.
    virtual qint64 bytesFree() = 0;
    virtual qint64 write(const char *data, qint64 bytes) = 0;
    /// Microseconds of the written sound that have been heard.
    virtual qint64 playedUSecs() = 0;
    /// Bytes the stream buffers ahead of what is heard.
    virtual qint64 bufferBytes() const = 0;
    /// Microseconds to go on after the written sound counts as heard, before stopping is safe.
    virtual qint64 drainMarginUSecs() const = 0;
    virtual void suspend() = 0;
    virtual void resume() = 0;
    /// Why the stream died; empty while it works.
    virtual QString failure() const = 0;
};

/// Sound coming in from the card, delivered to a consumer as it arrives.
class InputStream
{
public:
    /// Called on the capture thread with whole or partial frames, in the stream's format.
    using Consumer = std::function<void(const char *data, qint64 bytes)>;
    /// Called on the capture thread once when the card stops delivering.
    using Failure = std::function<void(const QString &why)>;

    virtual ~InputStream() = default;
    virtual bool start(Consumer consumer, Failure failure, QString *error) = 0;
    /// Frames the card has taken in since the stream started, those not yet delivered
    /// included: the stream's frame of this instant.
    virtual qint64 framesNow() = 0;
};

namespace SoundCard {
/// Whether WAVORIN_AUDIO=virtual chooses the virtual card (read at every call).
bool VirtualChosen();
/// A stream to the default output in format; null with a reason when there is no card.
std::unique_ptr<OutputStream> CreateOutput(const QAudioFormat &format, QString *error);
/// A stream from the default input in format; null with a reason when there is no card.
/// deviceId names the input, so that one capture stream per input can be shared.
std::unique_ptr<InputStream> CreateInput(const QAudioFormat &format, QString *deviceId, QString *error);

/// The virtual card's captured signal: sample number index (counted over all channels since the
/// stream started) in the given sample format, written to out.
void VirtualSample(qint64 index, QAudioFormat::SampleFormat format, char *out);
}
