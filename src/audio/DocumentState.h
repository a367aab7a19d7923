// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include "audio/MediaDevice.h"

#include <QString>

#include <functional>
#include <optional>

class QDateTime;

/// What happens to a document, as far as its play mode is concerned.
enum class DocumentEvent {
    Play,          ///< Play succeeded
    Record,        ///< Record succeeded
    Pause,         ///< Pause, which pauses or resumes by the device's mode
    Stop,          ///< Stop by the user or a timer
    PlaybackEnded, ///< the playback timer saw the end
    Failure,       ///< Play, Record or Stop failed
    RecordNext,    ///< the document handed its recording over to the next one
    SaveNotice     ///< the device confirmed the save Record next started
};

/// What Pause does to the device.
enum class PauseStep { None, Pause, Resume };

/// Where the next playback starts and ends, in milliseconds; end -1 plays to the end.
struct PlayRange
{
    qint64 start = 0;
    qint64 end = -1;
};

/// The outcome of one tick of the playback timer.
struct PlaybackTick
{
    bool idle = false;   ///< the device reports no length: nothing is updated
    QString percent;     ///< the percent label's new text; empty when it stays as it is
    bool ended = false;  ///< playback is over: the document stops (and may loop)
};

/// The state of one audio document and the rules that need no window: play-mode changes,
/// what the two timers decide, the marker texts and the names of new recordings. The
/// document window holds one and shows it.
class DocumentState
{
public:
    enum Mode { Stopped = 0, Playing = 1, Recording = 2, Paused = 3 };
    /// Interval of both document timers, in milliseconds; the recorded time counts in it.
    static constexpr int TimerInterval = 50;

    QString DocumentFile;            ///< full path the document is saved under
    QString WorkingFile;             ///< full path of the file holding the audio now
    bool Modified = false;
    bool DeviceOpen = false;
    bool AwaitingSaveNotice = false; ///< Record next waits for the device's save notice
    bool UpdatingPosition = false;   ///< the program itself moves the position bar
    qint32 RecordedMs = 0;
    int PlayMode = Stopped;

    /// The end position last given to the device (ms), -1 before the first one. Playback
    /// that resumes without an end position still ends when a tick sees this position.
    qint64 LastEndPos = -1;
    /// A file the recording template step created for this document, which holds nothing the
    /// user saved: it goes when the document closes unsaved. Empty once the document is saved.
    QString CreatedFile;

    /// The play mode after event, by the play-mode table. Pause follows the device: it
    /// pauses a playing device and resumes a paused one, and does nothing otherwise; the save
    /// notice takes the device's mode.
    static int NextPlayMode(int mode, DocumentEvent event, MediaDevice::Mode device);
    /// What Pause does for a device in the given mode; never pauses a recording.
    static PauseStep PauseStepFor(MediaDevice::Mode device);
    /// Play's range: a paused document goes on from the position bar to the end of the media,
    /// any other plays from the start marker to the end marker.
    PlayRange PlayRangeFor(qint64 positionBar, qint64 startMarker, qint64 endMarker) const;

    /// Judges one playback tick at a device length and position (ms) and the device's mode.
    /// Playback has ended at the length, at the end position last given, at once for a length
    /// under 100 ms, and when the device stopped by itself (a play with nothing between its
    /// start and end never reaches either).
    PlaybackTick EvaluatePlaybackTick(qint64 length, qint64 position, MediaDevice::Mode device) const;
    /// Counts one record tick into RecordedMs and returns true when the recording limit is
    /// reached; limitOn is the "Limit recording to" option and limitText its seconds. The count
    /// goes up by one interval per tick, and by the ticks a busy machine let pass unheard, so
    /// that it keeps up with elapsedMs, the time since the recording started.
    bool RecordTick(bool limitOn, const QString &limitText, qint64 elapsedMs);

    /// "p %" for a position of a length (integer percent of length div 100); empty when the
    /// length is under 100 ms. May exceed 100 for lengths under 10 s.
    static QString PercentText(qint64 position, qint64 length);
    /// The recording limit in seconds: the text as a decimal integer, 3000 when it is none.
    static qint64 RecordLimitSeconds(const QString &text);

    /// The marker dialog's prompt: prompt + " (0 - " + length + ")"; length 0 when the device
    /// is not open.
    static QString MarkerPrompt(const QString &prompt, qint64 length, bool deviceOpen);
    /// The marker position the dialog's entered text asks for: nothing when it equals the
    /// previous text, fallback when it is not a decimal integer.
    static std::optional<qint64> MarkerFromText(const QString &entered, const QString &previous,
                                                qint64 fallback);

    /// Project folder + "yyyy-MM-dd/" of now: the folder Record creates.
    static QString DateFolder(const QString &projectFolder, const QDateTime &now);
    /// The automatic name of a new recording: date folder + prefix + "yyyyMMdd_HHmmss" + ".wav",
    /// all from one reading of the clock. projectFolder is used as it stands.
    static QString AutomaticName(const QString &projectFolder, const QString &prefix,
                                 const QDateTime &now);
    /// name itself when it is free, otherwise the first of name with "_2", "_3", … before its
    /// extension that taken() refuses, so that two documents never record into one file.
    static QString FreeName(const QString &name, const std::function<bool(const QString &)> &taken);
    /// The name Record opens: the document file, except none for an empty one or the exact
    /// text "untitled.wav".
    static QString RecordingName(const QString &documentFile);
    /// The document file Record records into: the same path with ".wav" unless its extension
    /// is ".wav" in any letter case already; empty for an empty one.
    static QString WavDocumentFile(const QString &documentFile);
};
