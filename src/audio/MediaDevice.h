// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QObject>
#include <QString>

#include <memory>

class AudioEngine;
struct Recording;

/// The recording a new one takes over from (MediaDevice::handOver()): the new one begins at
/// the very sample where that one ended, when both record from one capture stream and that
/// sample is still in the stream's ring (10 s), so the two files joined hold every captured
/// sample once. An empty one: the new recording begins at the current sample.
class HandOver
{
public:
    HandOver() = default;
    explicit HandOver(std::shared_ptr<const Recording> from) : m_from(std::move(from)) {}
    const std::shared_ptr<const Recording> &from() const { return m_from; }

private:
    std::shared_ptr<const Recording> m_from;
};

/// The media device of one audio document (and of the playlist): opens a sound file (WAV, MP3
/// and whatever else libsndfile reads), plays it between two positions, records into it from
/// the sound card, and saves what was recorded as WAV. Lives in the thread that creates it (the
/// user-interface thread); playback and capture run on the threads of the AudioEngine it is
/// given, which must outlive it, and never block this one for long: every wait of a command
/// has a bound, and a command whose wait runs out fails with a reason.
///
/// The getters (position(), length(), mode(), failure()) only read: news from the audio
/// threads reaches the device through the event loop of its thread, or through the next
/// command.
///
/// Times are milliseconds. Commands return false on failure and errorText() says why: a file
/// that cannot be opened, a missing sound card, a command other than close() sent to a device
/// that is not open, a save that could not be written. The sound card is the default output
/// and input of Qt Multimedia, or the virtual card when WAVORIN_AUDIO=virtual.
///
/// setWait() and setNotify() apply to the next command only. Without setWait(), play() and
/// startRecording() return at once and the other commands return when done. A notify()
/// requested for a command is sent once through the event loop when that command is done: for
/// play() when playback ends or is stopped, for startRecording() when the recording ends, for
/// save() when the file is written (or the save failed: see errorText()).
class MediaDevice : public QObject
{
    Q_OBJECT

public:
    enum class Mode { NotReady, Stopped, Playing, Recording, Seeking, Paused, Open };
    Q_ENUM(Mode)

    explicit MediaDevice(AudioEngine &engine, QObject *parent = nullptr);
    ~MediaDevice() override;

    /// The file the next Open uses, and the file Save writes.
    QString fileName() const;
    void setFileName(const QString &path);

    /// Opens fileName; reads only its header. Fails for a missing file, a file that is not a
    /// sound, and CD audio (".cda" or a bare drive name). An open device is closed first.
    bool open();
    /// Closes the device. Unsaved recorded audio is dropped and the file stays as it was (only a
    /// recording whose save failed is left in its hidden side file). Also works when not open.
    bool close();
    bool isOpen() const;

    /// Position where the next play starts (ms); -1 for the current position.
    void setStartPos(qint64 ms);
    /// Position where the next play ends (ms); -1 for the end of the sound.
    void setEndPos(qint64 ms);
    /// Starts playback from the start position to the end position set before; the two are
    /// used by this command only. The position reaches the end value only once the last
    /// sample has been heard, and the mode is Stopped from then on.
    bool play();
    /// Pauses when playing; resumes when paused; does nothing otherwise.
    bool pause();
    bool resume();
    /// Stops playback (the position stays where it was) or recording. A recording stays in the
    /// device, unsaved: length() and play() use it.
    bool stop();
    /// Records into the open file from position 0, in the file's wave format, replacing the
    /// sound it held. The audio goes to a hidden side file beside the open file as it comes in,
    /// whose header is brought up to date twice a second, so a crash loses at most the last
    /// second. Sound beyond 4 GB is kept (the file becomes RF64). With a hand-over from a
    /// recording that has been stopped (on this or another device), the recording begins at
    /// the sample where that one ended, however long ago the stop was within the ring's 10 s.
    bool startRecording(const HandOver &from = HandOver());
    /// The last recording of this device that was stopped, to hand over to the next one.
    HandOver handOver() const;
    /// Writes the sound (a recording included) to fileName as WAV; the file is replaced only
    /// when the new one is complete. A recording is moved from its side file; another sound is
    /// copied, or decoded when it is not WAV. Afterwards the device holds fileName.
    bool save();

    /// While recording: the time recorded so far.
    qint64 position() const;
    /// Moves to ms (limited to the length). Stops playback; a paused device stays paused.
    bool setPosition(qint64 ms);
    /// While recording: the time recorded so far. 0 when not open.
    qint64 length() const;
    /// NotReady when not open; Stopped, Playing, Paused or Recording otherwise.
    Mode mode() const;

    /// Whether the next command waits until it is done (for playback: until the end).
    void setWait(bool wait);
    /// Whether the next command sends one notify() when it is done.
    void setNotify(bool notify);
    /// Kept for the documents; files are always opened shared here.
    void setShareable(bool shareable);
    bool shareable() const;

    /// The peak of each channel (0 to 1) of the sound recorded or played since the last call,
    /// into peaks (up to max); returns the channel count, 0 when nothing records or plays.
    int takeLevels(float *peaks, int max);
    /// The sample rate of the open sound, 0 when not open.
    int sampleRate() const;
    /// The file that holds the device's sound now: an unsaved recording's side file, or the
    /// open file. Empty when not open.
    QString soundPath() const;

    QString errorText() const;
    /// Whether the last save ended with its file written; true before the first save. A save
    /// that did not wait is judged once it has ended (its notify() comes after that).
    bool saveSucceeded() const;
    /// Why the last playback or recording ended by itself before its end: the sound card went
    /// away, the disk filled up. Empty when it ran to its end or was stopped; the next play or
    /// recording clears it. A recording ended this way keeps what was captured until then.
    QString failure() const;

signals:
    /// Sent once after a command for which setNotify(true) was asked.
    void notify();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
