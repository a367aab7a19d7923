// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "audio/AudioDocument.h"

#include "files/FileTools.h"
#include "storage/AppFolders.h"
#include "storage/OptionsView.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

AudioDocument::AudioDocument(AudioEngine &engine, const DocumentEnvironment &environment, QObject *parent)
    : QObject(parent)
    , m_environment(environment)
    , m_device(new MediaDevice(engine, this))
{
    m_device->setObjectName(QStringLiteral("MdpMedia"));
    m_device->setWait(false);
    connect(m_device, &MediaDevice::notify, this, &AudioDocument::deviceNotified);
}

AudioDocument::~AudioDocument()
{
    release();
}

void AudioDocument::setPlayMode(int mode)
{
    PlayMode = mode;
    emit playModeChanged(mode);
}

void AudioDocument::apply(DocumentEvent event)
{
    setPlayMode(NextPlayMode(PlayMode, event, m_device->mode()));
}

bool AudioDocument::fail(DocumentFailure what, DocumentEvent event)
{
    emit failed(what, m_device->errorText());
    apply(event);
    return false;
}

bool AudioDocument::open(const QString &path)
{
    m_device->setFileName(path);
    DeviceOpen = m_device->open();
    if (!DeviceOpen) {
        emit failed(DocumentFailure::Open, m_device->errorText());
        return false;
    }
    DocumentFile = path;
    WorkingFile = path;
    return true;
}

bool AudioDocument::playRefused() const
{
    return DeviceOpen && m_device->mode() == MediaDevice::Mode::Recording;
}

bool AudioDocument::play(qint64 positionBar, qint64 startMarker, qint64 endMarker)
{
    if (playRefused())
        return false;
    bool ok = true;
    if (!DeviceOpen || !m_device->isOpen()) {
        ok = m_device->open();
        DeviceOpen = ok;
    }
    if (ok) {
        const PlayRange range = PlayRangeFor(positionBar, startMarker, endMarker);
        m_device->setStartPos(range.start);
        if (range.end >= 0) {
            m_device->setEndPos(range.end);
            LastEndPos = range.end;
        }
        ok = m_device->play();
    }
    if (!ok)
        return fail(DocumentFailure::Play, DocumentEvent::Failure);
    apply(DocumentEvent::Play);
    return true;
}

PauseStep AudioDocument::pause()
{
    if (!DeviceOpen)
        return PauseStep::None;
    const MediaDevice::Mode before = m_device->mode();
    const PauseStep step = PauseStepFor(before);
    bool ok = true;
    switch (step) {
    case PauseStep::Pause:
        ok = m_device->pause();
        break;
    case PauseStep::Resume:
        ok = m_device->resume();
        break;
    case PauseStep::None:
        return PauseStep::None;
    }
    if (!ok) {
        // Pause leaves the play mode as it was.
        emit failed(DocumentFailure::Pause, m_device->errorText());
        return PauseStep::None;
    }
    setPlayMode(NextPlayMode(PlayMode, DocumentEvent::Pause, before));
    return step;
}

bool AudioDocument::stop()
{
    // Nothing to stop in a closed device, but the document is stopped all the same.
    if (DeviceOpen && !m_device->stop())
        return fail(DocumentFailure::Stop, DocumentEvent::Failure);
    apply(DocumentEvent::Stop);
    return true;
}

bool AudioDocument::record(const HandOver &from)
{
    CreateFolder(DateFolder(m_environment.projectFolder(), QDateTime::currentDateTime()));
    bool ok = true;
    if (DeviceOpen) {
        DeviceOpen = false;
        ok = m_device->close();
    }
    const QString wav = WavDocumentFile(DocumentFile);
    if (wav != DocumentFile) {
        DocumentFile = wav;
        WorkingFile = wav;
    }
    const QString name = RecordingName(DocumentFile);
    if (ok) {
        // A new recording file starts as a copy of the template, which fixes its wave format.
        m_device->setFileName(m_environment.folders().binFolder() + QStringLiteral("main.wav"));
        ok = m_device->open();
        m_device->setFileName(name);
        if (ok && !QFileInfo::exists(name)) {
            ok = m_device->save();
            if (ok)
                CreatedFile = name;
        }
        m_device->close();
    }
    if (ok) {
        m_device->setFileName(name);
        ok = m_device->open();
        DeviceOpen = ok;
    }
    if (ok) {
        m_device->setStartPos(0);
        ok = m_device->startRecording(from);
    }
    if (!ok)
        return fail(DocumentFailure::Record, DocumentEvent::Failure);
    Modified = true;
    RecordedMs = 0;
    apply(DocumentEvent::Record);
    return true;
}

bool AudioDocument::saveWav()
{
    if (m_device->fileName() != DocumentFile)
        m_device->setFileName(DocumentFile);
    bool ok = m_device->save();
    if (ok) {
        Modified = false;
        CreatedFile.clear();
        ok = m_device->open();
    }
    if (!ok)
        emit failed(DocumentFailure::Save, m_device->errorText());
    return ok;
}

bool AudioDocument::saveWorkingFile()
{
    if (!Modified)
        return true;
    if (m_device->fileName() != WorkingFile)
        m_device->setFileName(WorkingFile);
    bool ok = m_device->save();
    if (ok) {
        Modified = false;
        CreatedFile.clear();
        ok = m_device->open();
        DeviceOpen = ok;
    }
    if (!ok)
        emit failed(DocumentFailure::Save, m_device->errorText());
    return ok;
}

bool AudioDocument::saveWithNotice()
{
    if (m_device->fileName() != DocumentFile)
        m_device->setFileName(DocumentFile);
    m_device->setShareable(true);
    AwaitingSaveNotice = true;
    m_device->setNotify(true);
    // The next recording is running already: neither its window nor its timer waits for the disk.
    m_device->setWait(false);
    const bool ok = m_device->save();
    DeviceOpen = false;
    if (!ok) {
        // The notice of a failed save must not clear Modified: the recording is still unsaved,
        // held by the device, and a later Save writes it from there.
        AwaitingSaveNotice = false;
        DeviceOpen = m_device->isOpen();
        emit failed(DocumentFailure::RecordNext, m_device->errorText());
    }
    return ok;
}

void AudioDocument::deviceNotified()
{
    if (!AwaitingSaveNotice)
        return;
    AwaitingSaveNotice = false;
    if (!m_device->saveSucceeded()) {
        // The take is still unsaved: Modified stays, and its side file with it; the device
        // still holds it for a later Save.
        DeviceOpen = m_device->isOpen();
        emit failed(DocumentFailure::RecordNext, m_device->errorText());
        return;
    }
    Modified = false;
    CreatedFile.clear();
    apply(DocumentEvent::SaveNotice);
    emit saveNoticed();
}

RecordStep AudioDocument::recordTick(qint64 elapsedMs)
{
    if (!m_device->isOpen() || m_device->mode() != MediaDevice::Mode::Recording) {
        // The recording ended without Stop: the sound card went away or the disk refused it.
        // What was captured until then stays in the device, unsaved, and can be saved.
        return {RecordStep::Ended, m_device->isOpen() ? m_device->failure() : QString()};
    }
    const OptionsView &options = m_environment.options();
    if (RecordTick(options.recordLimit(), options.recordTime(), elapsedMs))
        return {RecordStep::LimitReached, {}};
    return {RecordStep::Counting, {}};
}

PlaybackStep AudioDocument::playbackTick()
{
    PlaybackStep step;
    // A device that was closed under the timer has nothing left to follow; the next Play
    // opens it again.
    if (!m_device->isOpen()) {
        DeviceOpen = false;
        step.kind = PlaybackStep::DeviceClosed;
        return step;
    }
    // Playback cut off (the sound card went away) is a failure, not the end of the sound.
    if (const QString why = m_device->failure(); !why.isEmpty()) {
        step.kind = PlaybackStep::Failed;
        step.reason = why;
        return step;
    }
    step.position = m_device->position();
    const PlaybackTick tick = EvaluatePlaybackTick(m_device->length(), step.position, m_device->mode());
    step.percent = tick.percent;
    step.kind = tick.idle ? PlaybackStep::Idle : tick.ended ? PlaybackStep::Ended : PlaybackStep::Follow;
    return step;
}

void AudioDocument::release()
{
    DeviceOpen = false;
    // Closing brings a save under way to its end; one of Record next that has written the take
    // leaves the file to stay, although its notice will never be taken in.
    m_device->close();
    if (AwaitingSaveNotice && m_device->saveSucceeded())
        CreatedFile.clear();
    if (!CreatedFile.isEmpty()) {
        QFile::remove(CreatedFile);
        CreatedFile.clear();
    }
}

QString AudioDocument::errorText() const
{
    return m_device->errorText();
}
