// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include "audio/DocumentState.h"
#include "audio/MediaDevice.h"

#include <QObject>
#include <QString>

class AudioEngine;
class OptionsView;
struct AppFolders;

/// What a document reads from the program around it: the running options, the program's
/// folders and the project folder in use. The shell provides it; tests make their own.
class DocumentEnvironment
{
public:
    virtual ~DocumentEnvironment() = default;
    virtual const OptionsView &options() const = 0;
    virtual const AppFolders &folders() const = 0;
    /// The project folder new recordings go to (ends in "/" when the option does).
    virtual QString projectFolder() const = 0;
};

/// Which command of a document failed.
enum class DocumentFailure { Open, Play, Pause, Stop, Record, Save, RecordNext };

/// Where the playback timer finds a playing document.
struct PlaybackStep
{
    enum Kind {
        Follow,       ///< still playing: show position and percent
        Idle,         ///< no length: nothing to show on this tick
        Ended,        ///< playback is over: stop, and loop when the option says so
        DeviceClosed, ///< the device went away under the timer
        Failed        ///< playback was cut off; reason says why
    };
    Kind kind = Follow;
    qint64 position = 0;
    QString percent; ///< the percent label's new text; empty when it stays as it is
    QString reason;
};

/// What the record timer finds.
struct RecordStep
{
    enum Kind {
        Counting,     ///< recording on; RecordedMs has grown by the tick
        LimitReached, ///< the "Limit recording to" limit is reached: Record next is due
        Ended         ///< the recording ended without Stop; reason says why when known
    };
    Kind kind = Counting;
    QString reason;
};

/// One audio document without its window: the DocumentState, the media device, and the rules
/// of the transport commands and the WAV save. It never shows anything: each command returns
/// whether it worked, and a failure is also sent as failed() with the device's reason, for the
/// window to show; play-mode changes go out as playModeChanged(). Lives in the user-interface
/// thread; its device plays and records on the AudioEngine it is given.
class AudioDocument : public QObject, public DocumentState
{
    Q_OBJECT

public:
    AudioDocument(AudioEngine &engine, const DocumentEnvironment &environment, QObject *parent = nullptr);
    /// Closes the device and removes the file a recording was to fill but never saved.
    ~AudioDocument() override;

    MediaDevice *device() const { return m_device; }
    const DocumentEnvironment &environment() const { return m_environment; }

    /// Stores the play mode and announces it.
    void setPlayMode(int mode);
    /// The play mode after event, by the play-mode table, given the device's mode now.
    void apply(DocumentEvent event);

    /// Opens path as the document's sound: both names become path, the device is open and
    /// stopped. False (and failed(Open)) when the device cannot open it.
    bool open(const QString &path);
    /// Whether Play is refused: the document is recording, and playing would end the take.
    bool playRefused() const;
    /// Plays from the markers, or, when paused, from the position bar to the end of the media;
    /// opens the device first when it is closed. False (and failed(Play)) on failure, the
    /// document stopped. False without a failure, nothing changed, when Play is refused.
    bool play(qint64 positionBar, qint64 startMarker, qint64 endMarker);
    /// Pauses a playing document, resumes a paused one, and does nothing otherwise; returns
    /// what it did. On failure failed(Pause), and the play mode stays.
    PauseStep pause();
    /// Stops playback or recording; stopped in any case. False (and failed(Stop)) when the
    /// device refused. A recording stays in the device, unsaved.
    bool stop();
    /// Creates the date folder, renames a document that is no WAV to ".wav", makes the file from
    /// the recording template when it does not exist, and records into it from position 0; a
    /// hand-over begins at the sample where that recording ended. False (and failed(Record))
    /// on failure, the document stopped.
    bool record(const HandOver &from = HandOver());
    /// Writes the document (a recording included) to DocumentFile through the device and opens
    /// that file again. False (and failed(Save)) when the file could not be written; the
    /// recording then stays in the device.
    bool saveWav();
    /// Writes an unsaved recording to WorkingFile through the device, as the WAV save does, so
    /// that the file holds what the document holds; true at once when nothing is unsaved. False
    /// (and failed(Save)) when the file could not be written; the recording then stays in the
    /// device.
    bool saveWorkingFile();
    /// Record next's save of this finished document: the device writes DocumentFile in the
    /// background, without holding up the caller, and notifies; a written file clears Modified
    /// (saveNoticed()). The device is no longer counted as open for use. A save that could not
    /// start (false) or did not write the file sends failed(RecordNext): the take stays
    /// unsaved, its side file kept.
    bool saveWithNotice();

    /// One tick of the record timer: counts RecordedMs and judges the limit.
    RecordStep recordTick(qint64 elapsedMs);
    /// One tick of the playback timer: reads the device and judges whether playback is over.
    PlaybackStep playbackTick();

    /// Closes the device and removes the file a recording was to fill but never saved.
    void release();
    /// Why the last command failed.
    QString errorText() const;

signals:
    void playModeChanged(int mode);
    void failed(DocumentFailure what, const QString &reason);
    /// The device confirmed the save of saveWithNotice(): the file is written, Modified clear.
    void saveNoticed();

private:
    void deviceNotified();
    bool fail(DocumentFailure what, DocumentEvent event);

    const DocumentEnvironment &m_environment;
    MediaDevice *m_device;
};
