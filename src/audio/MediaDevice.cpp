// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "audio/MediaDevice.h"

#include "audio/AudioEngine.h"
#include "audio/SoundFiles.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace {

QString Tr(const char *text)
{
    return QCoreApplication::translate("MediaDevice", text);
}

// Commands given in one turn of the user-interface event loop count as given at one instant:
// the capture hub starts a recording begun in the same turn as another ended at the sample
// where that one ended. The turn number moves on once the loop has come round. A device's own
// wait (WaitFor) runs a nested loop inside a command; the turn does not end there but when the
// command's caller is done.
quint64 g_turn = 1;
bool g_turnMarked = false;
int g_turnHeld = 0;
bool g_turnDue = false;

void PostTurnMarker()
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            if (g_turnHeld > 0) {
                g_turnDue = true;
                return;
            }
            g_turnMarked = false;
            ++g_turn;
        },
        Qt::QueuedConnection);
}

quint64 CurrentTurn()
{
    if (!g_turnMarked && QCoreApplication::instance()) {
        g_turnMarked = true;
        PostTurnMarker();
    }
    return g_turn;
}

bool IsCdAudio(const QString &name)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:[\\\\/]?$"));
    return QFileInfo(name).suffix().compare(QLatin1String("cda"), Qt::CaseInsensitive) == 0
           || drive.match(name).hasMatch();
}

// Waits for done without leaving the window frozen: a short wait blocks, a longer one keeps
// painting and timers going but takes no input, so no other command can start meanwhile.
void WaitFor(const std::function<bool()> &done)
{
    if (done())
        return;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start();
    ++g_turnHeld;
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (--g_turnHeld == 0 && std::exchange(g_turnDue, false))
        PostTurnMarker();
}

} // namespace

struct MediaDevice::Private
{
    explicit Private(MediaDevice *owner)
        : q(owner), link(std::make_shared<OwnerLink>(owner, [this] { poke(); }))
    {
    }

    struct Command
    {
        bool wait = true;
        bool notify = false;
    };

    MediaDevice *q;
    std::shared_ptr<OwnerLink> link;

    QString fileName;
    QString openFile; // the file whose sound the device holds
    SoundInfo info;   // of openFile
    bool isOpen = false;
    Mode mode = Mode::NotReady;
    qint64 positionMs = 0;
    qint64 startMs = -1;
    qint64 endMs = -1;
    std::optional<bool> waitNext;
    bool notifyNext = false;
    bool shareable = false;
    QString error;
    QString failure; // why the last play or recording ended by itself

    // Playback: a player on the playback thread and what it shares.
    Player *player = nullptr;
    std::shared_ptr<PlayLink> play;
    qint64 playFromMs = 0;
    qint64 playToMs = 0;
    qint64 playToFrame = 0;
    bool playNotify = false;

    // Recording: the running one, or the last one while it is not saved.
    std::shared_ptr<Recording> rec;
    QString sideFile;
    bool recording = false;
    bool recordEnding = false; // stopped, and its last sound still on the way to the side file
    bool recordNotify = false;
    bool keepSideFile = false; // a save of it failed: it is the only copy

    // A save running in the background.
    std::shared_ptr<Completion> saving;
    QString savingTarget;
    bool savingNotify = false;
    bool lastSaveOk = true;
    bool destroying = false;

    Command take(bool defaultWait)
    {
        const Command c{waitNext.value_or(defaultWait), notifyNext};
        waitNext.reset();
        notifyNext = false;
        return c;
    }

    void notifyLater()
    {
        QMetaObject::invokeMethod(q, [q = q] { emit q->notify(); }, Qt::QueuedConnection);
    }

    bool succeed(const Command &c)
    {
        if (c.notify)
            notifyLater();
        return true;
    }

    bool fail(const Command &c, const QString &why)
    {
        error = why;
        if (c.notify)
            notifyLater();
        return false;
    }

    bool failNotOpen(const Command &c) { return fail(c, Tr("The device is not open.")); }

    // An audio thread or a file job has news: bring the state up to date.
    void poke()
    {
        sync();
        if (saving && saving->isDone())
            completeSave();
    }

    qint64 totalFrames() const { return rec ? rec->frames.load(std::memory_order_acquire) : info.frames; }
    qint64 lengthMs() const { return info.framesToMs(totalFrames()); }
    QString soundFile() const { return sideFile.isEmpty() ? openFile : sideFile; }

    qint64 playingMs() const
    {
        const qint64 ms = info.framesToMs(play->frame.load(std::memory_order_acquire));
        // Only the real end reads as the end: whoever waits for it may stop the device then.
        return std::clamp<qint64>(ms, playFromMs, std::max(playFromMs, playToMs - 1));
    }

    // Takes in what happened on the audio threads since the last look.
    void sync()
    {
        if (mode == Mode::Playing && play && play->finished.load(std::memory_order_acquire)) {
            const QString why = play->error;
            positionMs = why.isEmpty() ? playToMs : info.framesToMs(play->frame.load());
            releasePlayer();
            mode = Mode::Stopped;
            if (!why.isEmpty())
                error = failure = why;
            if (std::exchange(playNotify, false))
                notifyLater();
        }
        if (recordEnding && rec && rec->finalized.isDone()) {
            recordEnding = false;
            positionMs = lengthMs();
            if (!rec->finalized.ok())
                error = rec->finalized.error();
        }
        if (recording && rec->finalized.isDone()) {
            // The recording ended by itself: the card went away or the disk refused it.
            recording = false;
            mode = Mode::Stopped;
            positionMs = lengthMs();
            error = failure = rec->finalized.error();
            if (std::exchange(recordNotify, false))
                notifyLater();
        }
    }

    void releasePlayer()
    {
        if (Player *p = std::exchange(player, nullptr)) {
            AudioThread::Post(AudioLane::Playback, [p] {
                p->stop();
                delete p;
            });
        }
        play.reset();
    }

    bool startPlayer(qint64 fromMs, qint64 toMs, qint64 toFrame, QString *why)
    {
        auto shared = std::make_shared<PlayLink>(link);
        const QString path = soundFile();
        const qint64 fromFrame = info.msToFrames(fromMs);
        Player *p = nullptr;
        bool ok = false;
        AudioThread::Run(AudioLane::Playback, [&] {
            p = new Player(shared);
            p->setParent(AudioThread::Context(AudioLane::Playback));
            ok = p->start(path, fromFrame, toFrame, why);
            if (!ok) {
                delete p;
                p = nullptr;
            }
        });
        if (!ok)
            return false;
        player = p;
        play = shared;
        playFromMs = fromMs;
        playToMs = toMs;
        playToFrame = toFrame;
        return true;
    }

    // Ends playback where it is; the position stays there.
    void stopPlayback()
    {
        if (mode == Mode::Playing && play)
            positionMs = playingMs();
        releasePlayer();
        if (mode == Mode::Playing || mode == Mode::Paused) {
            mode = Mode::Stopped;
            if (std::exchange(playNotify, false))
                notifyLater();
        }
    }

    void endRecording(bool wait)
    {
        if (!recording)
            return;
        const std::shared_ptr<Recording> r = rec;
        const quint64 turn = CurrentTurn();
        AudioThread::Post(AudioLane::Capture, [r, turn] { Capture::Stop(r, turn); });
        recording = false;
        recordEnding = true;
        mode = Mode::Stopped;
        if (wait)
            waitFor(r->finalized);
        sync();
        positionMs = lengthMs();
        if (std::exchange(recordNotify, false))
            notifyLater();
    }

    // Forgets an unsaved recording; its side file goes unless it is the only copy left.
    void discardRecording()
    {
        if (rec) {
            rec->finalized.wait(-1);
            if (!keepSideFile && !sideFile.isEmpty())
                QFile::remove(sideFile);
        }
        rec.reset();
        recordEnding = false;
        sideFile.clear();
        keepSideFile = false;
    }

    void closeDevice()
    {
        stopPlayback();
        endRecording(true);
        discardRecording();
        isOpen = false;
        mode = Mode::NotReady;
        openFile.clear();
        info = {};
        positionMs = 0;
        startMs = endMs = -1;
    }

    // A device going away waits plainly: no events may reach its owner half destroyed.
    void waitFor(const Completion &done) const
    {
        if (destroying)
            done.wait(-1);
        else if (!done.wait(100))
            WaitFor([&done] { return done.isDone(); });
    }

    void finishSave()
    {
        if (!saving)
            return;
        const std::shared_ptr<Completion> done = saving;
        waitFor(*done);
        completeSave();
    }

    bool completeSave()
    {
        const std::shared_ptr<Completion> done = std::exchange(saving, nullptr);
        if (!done)
            return lastSaveOk;
        lastSaveOk = done->ok();
        if (lastSaveOk) {
            if (!sideFile.isEmpty()) {
                info.frames = rec->frames.load();
                rec.reset();
                recordEnding = false;
                sideFile.clear();
            }
            openFile = savingTarget;
            keepSideFile = false;
        } else {
            error = Tr("Cannot save \"%1\": %2").arg(savingTarget, done->error());
            // The side file is the only copy of the recording, unless it holds nothing.
            keepSideFile = !sideFile.isEmpty() && rec->frames.load() > 0;
        }
        if (std::exchange(savingNotify, false))
            notifyLater();
        return lastSaveOk;
    }
};

MediaDevice::MediaDevice(QObject *parent) : QObject(parent), d(std::make_unique<Private>(this)) {}

MediaDevice::~MediaDevice()
{
    d->destroying = true;
    d->link->detach();
    if (d->saving) {
        d->saving->wait(-1);
        d->completeSave();
    }
    d->closeDevice();
}

QString MediaDevice::fileName() const
{
    return d->fileName;
}

void MediaDevice::setFileName(const QString &path)
{
    d->fileName = path;
}

bool MediaDevice::open()
{
    const Private::Command c = d->take(true);
    d->finishSave();
    if (d->isOpen)
        d->closeDevice();
    if (d->fileName.isEmpty())
        return d->fail(c, Tr("No file name was given."));
    if (IsCdAudio(d->fileName))
        return d->fail(c, Tr("CD audio cannot be played on this system."));
    SoundReader reader;
    QString why;
    if (!reader.open(d->fileName, &why))
        return d->fail(c, Tr("Cannot open \"%1\": %2").arg(d->fileName, why));
    d->info = reader.info();
    d->openFile = d->fileName;
    d->isOpen = true;
    d->mode = Mode::Stopped;
    d->positionMs = 0;
    d->startMs = d->endMs = -1;
    return d->succeed(c);
}

bool MediaDevice::close()
{
    const Private::Command c = d->take(true);
    d->finishSave();
    d->closeDevice();
    return d->succeed(c);
}

bool MediaDevice::isOpen() const
{
    return d->isOpen;
}

void MediaDevice::setStartPos(qint64 ms)
{
    d->startMs = ms;
}

void MediaDevice::setEndPos(qint64 ms)
{
    d->endMs = ms;
}

bool MediaDevice::play()
{
    const Private::Command c = d->take(false);
    d->finishSave();
    d->sync();
    const qint64 startMs = std::exchange(d->startMs, -1);
    const qint64 endMs = std::exchange(d->endMs, -1);
    if (!d->isOpen)
        return d->failNotOpen(c);
    d->endRecording(true);
    d->stopPlayback();
    if (d->rec)
        d->waitFor(d->rec->finalized);

    const qint64 length = d->lengthMs();
    const qint64 from = std::clamp<qint64>(startMs < 0 ? d->positionMs : startMs, 0, length);
    const qint64 to = std::clamp<qint64>(endMs < 0 ? length : endMs, from, length);
    const qint64 toFrame = endMs < 0 || to == length ? d->totalFrames() : d->info.msToFrames(to);
    d->failure.clear();
    QString why;
    if (!d->startPlayer(from, to, toFrame, &why)) {
        d->mode = Mode::Stopped;
        return d->fail(c, why);
    }
    d->mode = Mode::Playing;
    d->playNotify = c.notify;
    if (c.wait)
        WaitFor([this] {
            d->sync();
            return d->mode != Mode::Playing;
        });
    return true;
}

bool MediaDevice::pause()
{
    Private::Command c = d->take(true);
    d->finishSave();
    d->sync();
    if (!d->isOpen)
        return d->failNotOpen(c);
    if (d->mode == Mode::Paused) {
        d->notifyNext = c.notify;
        d->waitNext = c.wait;
        return resume();
    }
    if (d->mode == Mode::Playing) {
        Player *p = d->player;
        AudioThread::Run(AudioLane::Playback, [p] { p->pause(); });
        d->positionMs = d->playingMs();
        d->mode = Mode::Paused;
    }
    return d->succeed(c);
}

bool MediaDevice::resume()
{
    const Private::Command c = d->take(true);
    d->finishSave();
    d->sync();
    if (!d->isOpen)
        return d->failNotOpen(c);
    if (d->mode != Mode::Paused)
        return d->succeed(c);
    if (d->player) {
        Player *p = d->player;
        AudioThread::Run(AudioLane::Playback, [p] { p->resume(); });
    } else {
        // Moved while paused: play on from the new place to where the play was to end.
        QString why;
        if (!d->startPlayer(d->positionMs, d->playToMs, d->playToFrame, &why)) {
            d->mode = Mode::Stopped;
            return d->fail(c, why);
        }
    }
    d->mode = Mode::Playing;
    return d->succeed(c);
}

bool MediaDevice::stop()
{
    const Private::Command c = d->take(true);
    d->finishSave();
    d->sync();
    if (!d->isOpen)
        return d->failNotOpen(c);
    d->stopPlayback();
    d->endRecording(c.wait);
    return d->succeed(c);
}

bool MediaDevice::startRecording()
{
    const Private::Command c = d->take(false);
    d->finishSave();
    d->sync();
    d->startMs = d->endMs = -1;
    if (!d->isOpen)
        return d->failNotOpen(c);
    if (d->recording)
        return d->succeed(c);
    d->stopPlayback();
    d->discardRecording();
    d->failure.clear();

    const SoundInfo &info = d->info;
    QAudioFormat format;
    format.setSampleRate(info.sampleRate);
    format.setChannelCount(info.channels);
    format.setSampleFormat(SoundFiles::CaptureSampleFormat(info.format));
    const QString side = SoundFiles::SideFileName(d->openFile);
    QString why;
    std::unique_ptr<RecordingWriter> writer =
        RecordingWriter::create(side, info.sampleRate, info.channels,
                                SoundFiles::RecordingSubtype(info.format), format.sampleFormat(), &why);
    if (!writer)
        return d->fail(c, Tr("Cannot create the recording file beside \"%1\": %2").arg(d->openFile, why));

    auto rec = std::make_shared<Recording>(std::move(writer), d->link);
    const quint64 turn = CurrentTurn();
    bool ok = false;
    AudioThread::Run(AudioLane::Capture, [&] { ok = Capture::Start(rec, format, turn, &why); });
    if (!ok) {
        rec->writer.reset();
        QFile::remove(side);
        return d->fail(c, why);
    }
    d->rec = rec;
    d->sideFile = side;
    d->recording = true;
    d->recordNotify = c.notify;
    d->mode = Mode::Recording;
    d->positionMs = 0;
    return true;
}

bool MediaDevice::save()
{
    const Private::Command c = d->take(true);
    d->finishSave();
    d->sync();
    if (!d->isOpen)
        return d->failNotOpen(c);
    const QString target = d->fileName;
    if (target.isEmpty())
        return d->fail(c, Tr("No file name was given."));
    d->stopPlayback();
    // The recording ends first; the commit below waits until its file is complete.
    d->endRecording(false);

    auto done = std::make_shared<Completion>();
    const std::shared_ptr<OwnerLink> link = d->link;
    if (!d->sideFile.isEmpty()) {
        const std::shared_ptr<Recording> rec = d->rec;
        const QString from = d->sideFile;
        AudioThread::RunFileJob([rec, from, target, done, link] {
            rec->finalized.wait(-1);
            QString why;
            const bool ok = SoundFiles::RecordingMayReplace(from, target, &why)
                            && SoundFiles::Commit(from, target, &why);
            done->finish(ok, why);
            link->poke();
        });
    } else {
        const QString from = d->openFile;
        AudioThread::RunFileJob([from, target, done, link] {
            QString why;
            const bool ok = SoundFiles::WriteWav(from, target, &why);
            done->finish(ok, why);
            link->poke();
        });
    }
    d->saving = done;
    d->savingTarget = target;
    d->savingNotify = c.notify;
    if (!c.wait)
        return true;
    d->finishSave();
    return d->lastSaveOk;
}

qint64 MediaDevice::position() const
{
    d->sync();
    if (!d->isOpen)
        return 0;
    if (d->mode == Mode::Playing)
        return d->playingMs();
    if (d->recording)
        return d->lengthMs();
    return d->positionMs;
}

bool MediaDevice::setPosition(qint64 ms)
{
    const Private::Command c = d->take(true);
    d->finishSave();
    d->sync();
    if (!d->isOpen)
        return d->failNotOpen(c);
    if (d->recording)
        return d->succeed(c);
    // A paused device stays paused at the new place; resuming plays on from there.
    if (d->mode == Mode::Paused)
        d->releasePlayer();
    else
        d->stopPlayback();
    d->positionMs = std::clamp<qint64>(ms, 0, d->lengthMs());
    return d->succeed(c);
}

qint64 MediaDevice::length() const
{
    d->sync();
    return d->isOpen ? d->lengthMs() : 0;
}

MediaDevice::Mode MediaDevice::mode() const
{
    d->sync();
    return d->isOpen ? d->mode : Mode::NotReady;
}

void MediaDevice::setWait(bool wait)
{
    d->waitNext = wait;
}

void MediaDevice::setNotify(bool notify)
{
    d->notifyNext = notify;
}

void MediaDevice::setShareable(bool shareable)
{
    d->shareable = shareable;
}

bool MediaDevice::shareable() const
{
    return d->shareable;
}

QString MediaDevice::errorText() const
{
    return d->error;
}

QString MediaDevice::failure() const
{
    d->sync();
    return d->failure;
}
