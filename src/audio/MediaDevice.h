// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QObject>
#include <QString>

#include <memory>

/// The media device of one audio document (and of the playlist): opens a WAV or MP3 file,
/// plays it between two positions, records into it from the sound card, and saves what was
/// recorded. Lives in the thread that creates it (the user-interface thread); playback and
/// capture run in the background and never block that thread.
///
/// Times are milliseconds. Commands return false on failure; the reasons a document shows a
/// message for are a file that cannot be opened, a missing sound card, and a command sent to a
/// device that is not open. errorText() says what went wrong for the last failed command.
class MediaDevice : public QObject
{
    Q_OBJECT

public:
    enum class Mode { NotReady, Stopped, Playing, Recording, Seeking, Paused, Open };
    Q_ENUM(Mode)

    explicit MediaDevice(QObject *parent = nullptr);
    ~MediaDevice() override;

    /// The file the next Open uses, and the file Save writes.
    QString fileName() const;
    void setFileName(const QString &path);

    /// Opens fileName. A missing file opens as an empty sound in the template's format only
    /// when it is about to be recorded into; for playback it fails.
    bool open();
    /// Closes the device. Unsaved recorded audio is dropped; the file stays as it was.
    bool close();
    bool isOpen() const;

    /// Position where the next play starts (ms); -1 for the current position.
    void setStartPos(qint64 ms);
    /// Position where the next play ends (ms); -1 for the end of the sound.
    void setEndPos(qint64 ms);
    /// Starts playback from the start position to the end position set before; the two are
    /// used by this command only.
    bool play();
    /// Pauses when playing; resumes when paused; does nothing otherwise.
    bool pause();
    bool resume();
    /// Stops playback or recording. A recording stays in the device, unsaved.
    bool stop();
    /// Records into the open file from position 0, in the file's wave format. The audio is
    /// written to a side file as it comes in, so at most the last second is lost in a crash.
    bool startRecording();
    /// Writes the sound (a recording included) to fileName; the file is replaced only when
    /// the new one is complete.
    bool save();

    qint64 position() const;
    bool setPosition(qint64 ms);
    qint64 length() const;
    Mode mode() const;

    /// Whether the next command waits until it is done (for playback: until the end).
    void setWait(bool wait);
    /// Whether the next command sends one notify() when it is done.
    void setNotify(bool notify);
    void setShareable(bool shareable);
    bool shareable() const;

    QString errorText() const;

signals:
    /// Sent once after a command for which setNotify(true) was asked.
    void notify();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
