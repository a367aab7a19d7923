// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// The inside of the media device: two audio threads that own every stream to and from the
// sound card, with the players that feed the output on one and one capture hub per input that
// feeds the recordings on the other. The user-interface side (MediaDevice) talks to it through the functions here and
// reads its progress from atomics, so the user-interface thread never waits on the sound card.
#pragma once

#include <QAudioFormat>
#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

#include "audio/MediaDevice.h"
#include "audio/SoundFiles.h"
#include "audio/SoundLevels.h"

class OutputStream;
class CaptureHub;

/// The two audio threads: players live on one, capture hubs (and the writing of recordings)
/// on the other.
enum class AudioLane { Playback, Capture };

/// A result that one thread hands to others once.
class Completion
{
public:
    void finish(bool ok, const QString &error = {});
    bool isDone() const;
    /// Waits up to ms milliseconds; true when done.
    bool wait(int ms) const;
    bool ok() const;
    QString error() const;

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_done;
    bool m_finished = false;
    bool m_ok = false;
    QString m_error;
};

/// The way back from an audio thread to the object that started the work: poke() runs the
/// owner's function in the owner's thread through its event loop, or nothing once the owner
/// has gone.
class OwnerLink
{
public:
    OwnerLink(QObject *owner, std::function<void()> onPoke)
        : m_owner(owner), m_onPoke(std::move(onPoke))
    {
    }
    /// Called by the owner before it goes away.
    void detach();
    void poke();

private:
    std::mutex m_mutex;
    QObject *m_owner;
    std::function<void()> m_onPoke;
};

/// What a player shares with the user-interface side.
struct PlayLink
{
    explicit PlayLink(std::shared_ptr<OwnerLink> owner) : owner(std::move(owner)) {}
    std::atomic<qint64> frame{0};      ///< the frame being heard
    std::atomic<bool> finished{false}; ///< playback has ended by itself (error set before)
    LevelTap levels;                   ///< peaks of the sound handed to the card
    QString error;
    std::shared_ptr<OwnerLink> owner;
};

/// Plays a stretch of a sound file to the output. Lives on the playback thread.
class Player : public QObject
{
public:
    explicit Player(std::shared_ptr<PlayLink> link);
    ~Player() override;

    /// Opens path and starts playing frames [from, to); false with a reason on failure.
    bool start(const QString &path, qint64 from, qint64 to, QString *error);
    void pause();
    void resume();
    /// Ends playback without reporting an end.
    void stop();

private:
    void tick();
    void feed();
    void finish(const QString &error);

    std::shared_ptr<PlayLink> m_link;
    SoundReader m_reader;
    std::unique_ptr<OutputStream> m_out;
    QTimer m_timer;
    std::vector<char> m_buffer;
    qint64 m_bufferFrames = 0;
    bool m_shorts = false; ///< 16-bit samples pass to the card unchanged; others go as floats
    int m_bytesPerFrame = 0;
    int m_channels = 0;
    int m_rate = 0;
    qint64 m_from = 0;
    qint64 m_content = 0; ///< frames to play
    qint64 m_fed = 0;     ///< frames of content written
    qint64 m_padded = 0;  ///< frames of silence written after the content
    qint64 m_heard = -1;
    qint64 m_stalledTicks = 0;
    bool m_paused = false;
    bool m_done = false;
};

/// One recording fed by a capture hub into its side file.
struct Recording
{
    Recording(std::unique_ptr<RecordingWriter> writer, std::shared_ptr<OwnerLink> owner)
        : writer(std::move(writer)), owner(std::move(owner))
    {
    }

    std::unique_ptr<RecordingWriter> writer; ///< used by the capture thread while recording
    std::atomic<qint64> frames{0};           ///< frames in the side file
    LevelTap levels;                         ///< peaks of the sound captured for it
    Completion finalized;                    ///< the side file is complete and closed
    std::shared_ptr<OwnerLink> owner;

    // Capture thread only.
    CaptureHub *hub = nullptr;
    quint64 stream = 0; ///< the capture stream it was fed from, for a later hand-over
    qint64 start = 0; ///< first captured frame of the recording
    qint64 end = std::numeric_limits<qint64>::max();
    qint64 next = 0; ///< next captured frame to write
    qint64 sinceHeader = 0;
};

/// The audio engine of the program: the two audio threads, the background thread for file
/// work, and the capture hubs (one per input and format) that feed the recordings. The
/// application owns one and hands it to every media device; it outlives them. Created and
/// destroyed in the user-interface thread; its threads start with it and end with it.
class AudioEngine
{
public:
    /// How long the user-interface thread waits for an audio thread to take a command.
    static constexpr int CommandBoundMs = 5000;

    AudioEngine();
    /// Ends the threads: players stop and recordings still running are completed in their side
    /// files. Waits a bounded time for each thread; one that does not end in time (a sound
    /// server that hangs, a disk that does not answer) is left to end with the process.
    ~AudioEngine();
    AudioEngine(const AudioEngine &) = delete;
    AudioEngine &operator=(const AudioEngine &) = delete;

    /// Runs f on the lane's thread and returns at once.
    void post(AudioLane lane, std::function<void()> f);
    /// Runs f on the lane's thread and waits for it, at most CommandBoundMs. Everything such an
    /// f does is short: it never waits for the sound card's data or for a disk copy, but a sound
    /// server that hangs can hold it up. False when f has not finished in time: if the thread
    /// had not taken it yet it never runs, otherwise late runs on that thread right after it, to
    /// undo what the caller no longer expects. f and late own what they use (no references to
    /// the caller's variables).
    bool run(AudioLane lane, std::function<void()> f, std::function<void()> late = {});
    /// Runs f on a background thread for long file work (copies, conversions), one job at a time.
    void runFileJob(std::function<void()> f);
    /// An object living on the lane's thread, to parent the objects made there.
    QObject *context(AudioLane lane) const;

    /// Capture thread: starts rec on the capture stream of the default input in format (opening
    /// the stream if needed), at the sample handOver names or else at the current one.
    bool startCapture(const std::shared_ptr<Recording> &rec, const QAudioFormat &format,
                      const HandOver &handOver, QString *error);
    /// Capture thread: ends rec at the current sample and completes its side file once the
    /// sound up to there has arrived.
    void stopCapture(const std::shared_ptr<Recording> &rec);
    /// Capture thread: takes rec off its stream at once and closes its side file.
    void dropCapture(const std::shared_ptr<Recording> &rec);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
