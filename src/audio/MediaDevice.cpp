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
#include <limits>
#include <optional>

namespace {

QString Tr(const char *text)
{
    return QCoreApplication::translate("MediaDevice", text);
}

// Bounds of the waits a command makes on the user-interface thread.
constexpr int SaveBoundMs = 30000;       // a save's copy or commit
constexpr int RecordingEndBoundMs = 5000; // the last sound of a stopped recording (3 s at most)
constexpr int PlaybackEndMarginMs = 5000; // past the end of a play that is waited for

bool IsCdAudio(const QString &name)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:[\\\\/]?$"));
    return QFileInfo(name).suffix().compare(QLatin1String("cda"), Qt::CaseInsensitive) == 0
           || drive.match(name).hasMatch();
}

// Waits for done without leaving the window frozen: a short wait blocks, a longer one keeps
// painting and timers going but takes no input, so no other command can start meanwhile.
// False when done has not come within boundMs.
bool WaitFor(const std::function<bool()> &done, int boundMs)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start();
    bound.start(boundMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return done();
}

} // namespace

struct MediaDevice::Private
{
    Private(MediaDevice *owner, AudioEngine &engine)
        : q(owner), engine(engine), link(std::make_shared<OwnerLink>(owner, [this] { poke(); }))
    {
    }

    struct Command
    {
        bool wait = true;
        bool notify = false;
    };

    MediaDevice *q;
    AudioEngine &engine;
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
    int sideHold = -1;         // keeps the side file marked in use while the device has it
    // The last recording that ended, for the next one to take over from at its last sample.
    std::shared_ptr<const Recording> lastCut;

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
    bool failNoAnswer(const Command &c) { return fail(c, Tr("The sound card does not answer.")); }
    bool failSaving(const Command &c) { return fail(c, Tr("The device is still saving.")); }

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
            engine.post(AudioLane::Playback, [p] {
                p->stop();
                delete p;
            });
        }
        play.reset();
    }

    bool startPlayer(qint64 fromMs, qint64 toMs, qint64 toFrame, QString *why)
    {
        struct Started
        {
            Player *player = nullptr;
            QString why;
        };
        auto shared = std::make_shared<PlayLink>(link);
        auto started = std::make_shared<Started>();
        const QString path = soundFile();
        const qint64 fromFrame = info.msToFrames(fromMs);
        QObject *context = engine.context(AudioLane::Playback);
        const bool answered = engine.run(
            AudioLane::Playback,
            [=] {
                auto *p = new Player(shared);
                p->setParent(context);
                if (p->start(path, fromFrame, toFrame, &started->why))
                    started->player = p;
                else
                    delete p;
            },
            // Given up on: a player that started after all goes at once.
            [started] { delete std::exchange(started->player, nullptr); });
        if (!answered) {
            *why = Tr("The sound card does not answer.");
            return false;
        }
        if (!started->player) {
            *why = started->why;
            return false;
        }
        player = started->player;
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
        AudioEngine *audio = &engine;
        engine.post(AudioLane::Capture, [audio, r] { audio->stopCapture(r); });
        lastCut = r;
        recording = false;
        recordEnding = true;
        mode = Mode::Stopped;
        if (wait)
            waitFor(r->finalized, RecordingEndBoundMs);
        sync();
        positionMs = lengthMs();
        if (std::exchange(recordNotify, false))
            notifyLater();
    }

    // Forgets an unsaved recording; its side file goes unless it is the only copy left. A side
    // file whose last sound has not come in within the bound is still being written: it stays.
    void discardRecording()
    {
        if (rec) {
            const bool complete = rec->finalized.isDone() || rec->finalized.wait(RecordingEndBoundMs);
            if (complete && !keepSideFile && !sideFile.isEmpty())
                QFile::remove(sideFile);
        }
        rec.reset();
        recordEnding = false;
        sideFile.clear();
        keepSideFile = false;
        SoundFiles::ReleaseFile(sideHold);
    }

    // A save that has not ended within its bound goes on by itself: it moves the recording's
    // side file over the target only once the file is complete, and leaves it otherwise, so the
    // device lets go of the recording without removing its side file.
    void abandonSave()
    {
        if (!saving)
            return;
        saving.reset();
        savingNotify = false;
        keepSideFile = !sideFile.isEmpty();
        lastSaveOk = false;
        error = Tr("Cannot save \"%1\": the save did not end in time.").arg(savingTarget);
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

    // Waits for done up to boundMs; a device going away waits plainly: no events may reach its
    // owner half destroyed.
    bool waitFor(const Completion &done, int boundMs) const
    {
        if (destroying || done.wait(100))
            return done.wait(boundMs);
        return WaitFor([&done] { return done.isDone(); }, boundMs);
    }

    // Brings a save in the background to its end before the next command; false when it is
    // still running after its bound.
    bool finishSave()
    {
        if (!saving)
            return true;
        const std::shared_ptr<Completion> done = saving;
        if (!waitFor(*done, SaveBoundMs))
            return false;
        completeSave();
        return true;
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
                SoundFiles::ReleaseFile(sideHold);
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

MediaDevice::MediaDevice(AudioEngine &engine, QObject *parent)
    : QObject(parent), d(std::make_unique<Private>(this, engine))
{
}

MediaDevice::~MediaDevice()
{
    d->destroying = true;
    d->link->detach();
    if (!d->finishSave())
        d->abandonSave();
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
    if (!d->finishSave())
        return d->failSaving(c);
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
    if (!d->finishSave())
        d->abandonSave();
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
    if (!d->finishSave())
        return d->failSaving(c);
    d->sync();
    const qint64 startMs = std::exchange(d->startMs, -1);
    const qint64 endMs = std::exchange(d->endMs, -1);
    if (!d->isOpen)
        return d->failNotOpen(c);
    d->endRecording(true);
    d->stopPlayback();
    if (d->rec && !d->waitFor(d->rec->finalized, RecordingEndBoundMs))
        return d->fail(c, Tr("The recording has not ended yet."));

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
    if (c.wait) {
        const bool ended = WaitFor(
            [this] {
                d->sync();
                return d->mode != Mode::Playing;
            },
            int(std::min<qint64>(to - from + PlaybackEndMarginMs, std::numeric_limits<int>::max())));
        if (!ended) {
            // The card stopped taking sound without saying so: the play ends here.
            d->stopPlayback();
            d->error = Tr("The sound card stopped playing.");
            return false;
        }
    }
    return true;
}

bool MediaDevice::pause()
{
    Private::Command c = d->take(true);
    if (!d->finishSave())
        return d->failSaving(c);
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
        if (!d->engine.run(AudioLane::Playback, [p] { p->pause(); }))
            return d->failNoAnswer(c);
        d->positionMs = d->playingMs();
        d->mode = Mode::Paused;
    }
    return d->succeed(c);
}

bool MediaDevice::resume()
{
    const Private::Command c = d->take(true);
    if (!d->finishSave())
        return d->failSaving(c);
    d->sync();
    if (!d->isOpen)
        return d->failNotOpen(c);
    if (d->mode != Mode::Paused)
        return d->succeed(c);
    if (d->player) {
        Player *p = d->player;
        if (!d->engine.run(AudioLane::Playback, [p] { p->resume(); }))
            return d->failNoAnswer(c);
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
    if (!d->finishSave())
        return d->failSaving(c);
    d->sync();
    if (!d->isOpen)
        return d->failNotOpen(c);
    d->stopPlayback();
    d->endRecording(c.wait);
    return d->succeed(c);
}

bool MediaDevice::startRecording(const HandOver &from)
{
    const Private::Command c = d->take(false);
    if (!d->finishSave())
        return d->failSaving(c);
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

    struct Started
    {
        bool ok = false;
        QString why;
    };
    auto rec = std::make_shared<Recording>(std::move(writer), d->link);
    auto started = std::make_shared<Started>();
    AudioEngine *audio = &d->engine;
    const bool answered = d->engine.run(
        AudioLane::Capture, [=] { started->ok = audio->startCapture(rec, format, from, &started->why); },
        // Given up on: a recording that started after all goes at once.
        [=] {
            if (started->ok)
                audio->dropCapture(rec);
        });
    if (!answered) {
        // Behind the command on the capture thread, whether it ran late or not at all: the
        // side file, which holds nothing the user has heard about, goes.
        audio->post(AudioLane::Capture, [rec, side] {
            rec->writer.reset();
            QFile::remove(side);
        });
        return d->fail(c, Tr("The sound card does not answer."));
    }
    if (!started->ok) {
        rec->writer.reset();
        QFile::remove(side);
        return d->fail(c, started->why);
    }
    d->rec = rec;
    d->sideFile = side;
    d->sideHold = SoundFiles::HoldFile(side);
    d->recording = true;
    d->recordNotify = c.notify;
    d->mode = Mode::Recording;
    d->positionMs = 0;
    return true;
}

HandOver MediaDevice::handOver() const
{
    return HandOver(d->lastCut);
}

bool MediaDevice::save()
{
    const Private::Command c = d->take(true);
    if (!d->finishSave())
        return d->failSaving(c);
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
        d->engine.runFileJob([rec, from, target, done, link] {
            QString why;
            bool ok = rec->finalized.wait(RecordingEndBoundMs);
            if (!ok)
                why = Tr("The recording did not end.");
            ok = ok && SoundFiles::RecordingMayReplace(from, target, &why)
                 && SoundFiles::Commit(from, target, &why);
            done->finish(ok, why);
            link->poke();
        });
    } else {
        const QString from = d->openFile;
        d->engine.runFileJob([from, target, done, link] {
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
    if (!d->finishSave()) {
        d->error = Tr("Cannot save \"%1\": the save is still running.").arg(target);
        return false;
    }
    return d->lastSaveOk;
}

qint64 MediaDevice::position() const
{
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
    if (!d->finishSave())
        return d->failSaving(c);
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
    return d->isOpen ? d->lengthMs() : 0;
}

MediaDevice::Mode MediaDevice::mode() const
{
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

int MediaDevice::takeLevels(float *peaks, int max)
{
    if (d->recording && d->rec)
        return d->rec->levels.take(peaks, max);
    if (d->mode == Mode::Playing && d->play)
        return d->play->levels.take(peaks, max);
    return 0;
}

int MediaDevice::sampleRate() const
{
    return d->isOpen ? d->info.sampleRate : 0;
}

QString MediaDevice::soundPath() const
{
    return d->isOpen ? d->soundFile() : QString();
}

QString MediaDevice::errorText() const
{
    return d->error;
}

bool MediaDevice::saveSucceeded() const
{
    return d->lastSaveOk;
}

QString MediaDevice::failure() const
{
    return d->failure;
}
