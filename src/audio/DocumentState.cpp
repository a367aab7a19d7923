// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "audio/DocumentState.h"

#include "files/TypeLists.h"

#include <QDateTime>

#include <limits>

int DocumentState::NextPlayMode(int mode, DocumentEvent event, MediaDevice::Mode device)
{
    switch (event) {
    case DocumentEvent::Play:
        return Playing;
    case DocumentEvent::Record:
        return Recording;
    case DocumentEvent::Pause:
        // Pause defers to PauseStepFor, so a stopped, recording or not-ready device leaves the
        // document's own mode as it was.
        switch (PauseStepFor(device)) {
        case PauseStep::Pause: return Paused;
        case PauseStep::Resume: return Playing;
        case PauseStep::None: return mode;
        }
        // Reached only for a PauseStep value outside the three named ones, as the return after the
        // outer switch is for events outside the enum.
        return mode;
    case DocumentEvent::Stop:
    case DocumentEvent::PlaybackEnded:
    case DocumentEvent::Failure:
    case DocumentEvent::RecordNext:
        return Stopped;
    case DocumentEvent::SaveNotice:
        // The save notice copies the device's mode, except that a paused, stopped or not-ready
        // device gives Stopped.
        if (device == MediaDevice::Mode::Playing)
            return Playing;
        if (device == MediaDevice::Mode::Recording)
            return Recording;
        return Stopped;
    }
    return mode;
}

PauseStep DocumentState::PauseStepFor(MediaDevice::Mode device)
{
    if (device == MediaDevice::Mode::Playing)
        return PauseStep::Pause;
    if (device == MediaDevice::Mode::Paused)
        return PauseStep::Resume;
    return PauseStep::None;
}

PlayRange DocumentState::PlayRangeFor(qint64 positionBar, qint64 startMarker, qint64 endMarker) const
{
    // Only the document's own PlayMode is checked. End -1 lets the resumed play run on to the end
    // of the media.
    if (PlayMode == Paused)
        return {positionBar, -1};
    return {startMarker, endMarker};
}

PlaybackTick DocumentState::EvaluatePlaybackTick(qint64 length, qint64 position,
                                                  MediaDevice::Mode device) const
{
    PlaybackTick tick;
    // A zero length returns idle with an empty percent and ended false, so nothing on screen
    // changes.
    if (length == 0) {
        tick.idle = true;
        return tick;
    }
    tick.percent = PercentText(position, length);
    // one is 1 % of the length. Length 99 gives one 0, so the first tick ends such a short
    // playback.
    const qint64 one = length / 100;
    // The tests are exact equalities, so a position reported past the length ends playback only if
    // the device has stopped.
    tick.ended = position == length || one == 0 || position == LastEndPos
                 || device == MediaDevice::Mode::Stopped;
    return tick;
}

bool DocumentState::RecordTick(bool limitOn, const QString &limitText, qint64 elapsedMs)
{
    // due is elapsedMs rounded down to a whole interval and capped to the qint32 range; elapsed
    // 1337 gives 1300.
    const qint64 due = qMin<qint64>(elapsedMs / TimerInterval * TimerInterval, std::numeric_limits<qint32>::max());
    // The count moves by at least one interval, or jumps to due when ticks were missed. From 1000,
    // a due of 1300 gives 1300 and a due of 1000 gives 1050.
    RecordedMs = qint32(qMax<qint64>(qint64(RecordedMs) + TimerInterval, due));
    // Whole seconds are compared: a limit of "10" is reached at RecordedMs 10000, not at 9999.
    return limitOn && RecordedMs / 1000 >= RecordLimitSeconds(limitText);
}

QString DocumentState::PercentText(qint64 position, qint64 length)
{
    const qint64 one = length / 100;
    if (one == 0)
        return QString();
    // Both divisions are integer ones: length 1000 and position 505 give one 10 and "50 %".
    return QString::number(position / one) + QStringLiteral(" %");
}

qint64 DocumentState::RecordLimitSeconds(const QString &text)
{
    bool ok = false;
    const qint64 seconds = text.toLongLong(&ok, 10);
    // Any text that is not a decimal integer, the empty text included, gives the 3000 s default.
    return ok ? seconds : 3000;
}

QString DocumentState::MarkerPrompt(const QString &prompt, qint64 length, bool deviceOpen)
{
    return prompt + QStringLiteral(" (0 - ") + QString::number(deviceOpen ? length : 0)
           + QLatin1Char(')');
}

std::optional<qint64> DocumentState::MarkerFromText(const QString &entered, const QString &previous,
                                                    qint64 fallback)
{
    // Unchanged text yields nothing, so the caller keeps the marker as it was, even when that
    // differs from fallback.
    if (entered == previous)
        return std::nullopt;
    bool ok = false;
    const qint64 value = entered.toLongLong(&ok, 10);
    return ok ? value : fallback;
}

QString DocumentState::DateFolder(const QString &projectFolder, const QDateTime &now)
{
    // projectFolder is joined as it stands, so it must end in "/" for the date to become a
    // subfolder.
    return projectFolder + now.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('/');
}

QString DocumentState::AutomaticName(const QString &projectFolder, const QString &prefix,
                                     const QDateTime &now)
{
    // The folder's date and the name's timestamp come from the same now, so they always agree,
    // even for a recording started at midnight.
    return DateFolder(projectFolder, now) + prefix + now.toString(QStringLiteral("yyyyMMdd_HHmmss"))
           + QStringLiteral(".wav");
}

QString DocumentState::FreeName(const QString &name,
                                const std::function<bool(const QString &)> &taken)
{
    // name is tried first, then counting starts at 2, so "a.wav" goes to "a_2.wav", then
    // "a_3.wav"; there is never an "_1".
    if (!taken(name))
        return name;
    const QString stem = PathWithoutExtension(name);
    const QString extension = ExtensionOf(name);
    for (int n = 2;; ++n) {
        const QString candidate = stem + QLatin1Char('_') + QString::number(n) + extension;
        if (!taken(candidate))
            return candidate;
    }
}

QString DocumentState::RecordingName(const QString &documentFile)
{
    // The comparison is exact and case-sensitive: "Untitled.wav" or "/x/untitled.wav" are returned
    // as they are.
    if (documentFile.isEmpty() || documentFile == QLatin1String("untitled.wav"))
        return QString();
    return documentFile;
}

QString DocumentState::WavDocumentFile(const QString &documentFile)
{
    // A document without a file (one whose file could not be opened) gets none, not ".wav".
    if (documentFile.isEmpty())
        return documentFile;
    if (ExtensionOf(documentFile).compare(QLatin1String(".wav"), Qt::CaseInsensitive) == 0)
        return documentFile;
    // "take.mp3" gives "take.wav", while "take.WAV" was returned unchanged above.
    return PathWithoutExtension(documentFile) + QStringLiteral(".wav");
}
