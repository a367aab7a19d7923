// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "files/ToolJob.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>
#include <QTimer>

namespace {
// Period of the ticker that starts once the process runs; each tick polls the stop condition and
// sends tick(), and the first tick also sends waiting().
constexpr int kTickMs = 100;
// The most bytes of merged output kept in m_kept and read back from the log file at the end.
constexpr qsizetype kKeptOutput = 64 * 1024;
constexpr qsizetype kKeptErrors = 4096;
// A killed process is gone within microseconds; the bound only keeps a stuck kernel from
// holding the user-interface thread.
constexpr int kReapMs = 5000;

// Appends chunk, then drops the oldest bytes beyond limit, so kept ends with the newest limit
// bytes; with 4000 bytes kept, a 200-byte chunk and a 4096 limit, the first 104 bytes go.
void keepTail(QByteArray &kept, const QByteArray &chunk, qsizetype limit)
{
    kept += chunk;
    if (kept.size() > limit)
        kept.remove(0, kept.size() - limit);
}
} // namespace

ToolJob::ToolJob(QObject *parent)
    : QObject(parent)
{
}

ToolJob::~ToolJob()
{
    if (!m_process || m_process->state() == QProcess::NotRunning)
        return;
    // Disconnecting first keeps the finished() of the killed process from reaching
    // onProcessEnded() and report() while the job is being destroyed.
    m_process->disconnect(this);
    if (m_letRun) {
        // Destroying the process object would kill the tool; it is let go instead.
        m_process->setParent(nullptr);
        return;
    }
    m_process->kill();
    m_process->waitForFinished(kReapMs);
}

QString ToolJob::outcomeText() const
{
    switch (m_outcome) {
    case Outcome::None: return QString();
    case Outcome::Finished:
        return m_exitCode == 0 ? QStringLiteral("%1 finished").arg(m_toolName)
                               : QStringLiteral("%1 exited with code %2").arg(m_toolName).arg(m_exitCode);
    case Outcome::FailedToStart: return QStringLiteral("cannot start %1").arg(m_toolName);
    case Outcome::Crashed: return QStringLiteral("%1 crashed").arg(m_toolName);
    case Outcome::TimedOut: return QStringLiteral("%1 took too long").arg(m_toolName);
    case Outcome::Stopped: return QStringLiteral("%1 was stopped").arg(m_toolName);
    }
    return QString();
}

void ToolJob::start(const QString &tool, const QStringList &arguments)
{
    if (m_process)
        return;
    m_toolName = QFileInfo(tool).fileName();
    m_process = new QProcess(this);
    m_process->setProgram(tool);
    m_process->setArguments(arguments);
    if (!m_workingFolder.isEmpty())
        m_process->setWorkingDirectory(m_workingFolder);
    // The tool reads the null device, so a tool that reads its input gets end of file at once.
    m_process->setStandardInputFile(QProcess::nullDevice());
    switch (m_output) {
    case Output::File:
        // Output nobody watches goes to a file, read once the tool has ended: a pipe would
        // wake this thread for every progress line the tool writes.
        m_process->setProcessChannelMode(QProcess::MergedChannels);
        if (!m_outputFile.isEmpty()) {
            // Only what this run appends is read back: with a 10000-byte file, reading starts at
            // offset 10000, and a missing file counts as 0.
            m_logPath = m_outputFile;
            m_logStart = qMax<qint64>(0, QFileInfo(m_logPath).size());
        } else {
            // The temporary file lives as long as m_ownLog; onProcessEnded() resets it after the
            // read, which removes the file.
            m_ownLog = std::make_unique<QTemporaryFile>();
            if (m_ownLog->open())
                m_logPath = m_ownLog->fileName();
        }
        if (!m_logPath.isEmpty())
            m_process->setStandardOutputFile(m_logPath, QIODevice::Append);
        break;
    case Output::Shown:
        m_process->setProcessChannelMode(QProcess::MergedChannels);
        connect(m_process, &QProcess::readyRead, this, &ToolJob::readPipes);
        break;
    case Output::Data:
        connect(m_process, &QProcess::readyReadStandardOutput, this, &ToolJob::readPipes);
        connect(m_process, &QProcess::readyReadStandardError, this, &ToolJob::readPipes);
        break;
    case Output::Discarded:
        // No pipes: the tool must be able to go on writing after the program has ended.
        m_process->setStandardOutputFile(QProcess::nullDevice());
        m_process->setStandardErrorFile(QProcess::nullDevice());
        break;
    }

    // The ticker exists only once the process has started, so waiting() and tick() never come for
    // a tool that failed to start.
    connect(m_process, &QProcess::started, this, [this] {
        m_ticker = new QTimer(this);
        m_ticker->setInterval(kTickMs);
        connect(m_ticker, &QTimer::timeout, this, &ToolJob::onTick);
        m_ticker->start();
        emit started();
    });
    connect(m_process, &QProcess::finished, this, &ToolJob::onProcessEnded);
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // Only a failed start comes without a finished() after it; it may come from within
        // start(), so the outcome waits for the event loop.
        if (error != QProcess::FailedToStart || m_outcome != Outcome::None)
            return;
        m_running = false;
        m_outcome = Outcome::FailedToStart;
        QMetaObject::invokeMethod(this, &ToolJob::report, Qt::QueuedConnection);
    });
    if (m_timeLimitMs > 0) {
        m_watchdog = new QTimer(this);
        m_watchdog->setSingleShot(true);
        connect(m_watchdog, &QTimer::timeout, this, [this] {
            if (!m_running)
                return;
            // Set before the kill so that onProcessEnded() classifies the crash exit as TimedOut
            // rather than Crashed.
            m_timedOut = true;
            m_process->kill();
        });
        m_watchdog->start(m_timeLimitMs);
    }
    // Set before start() because errorOccurred may run inside start() and clear it; set after
    // start(), a failed start would leave the job marked as running.
    m_running = true;
    m_process->start();
}

void ToolJob::stop()
{
    if (!m_running || !m_process)
        return;
    // Read in onProcessEnded(): a crash exit after this counts as Stopped, even when the time
    // limit also ran out.
    m_stopping = true;
    if (m_process->state() != QProcess::NotRunning)
        m_process->kill();
}

void ToolJob::onTick()
{
    if (!m_running)
        return;
    // A condition that holds stops the tool and skips this tick's signals.
    if (m_stopCondition && m_stopCondition()) {
        stop();
        return;
    }
    if (!m_announced) {
        m_announced = true;
        emit waiting();
    }
    emit tick();
}

void ToolJob::keep(const QByteArray &chunk)
{
    keepTail(m_kept, chunk, kKeptOutput);
}

void ToolJob::readPipes()
{
    // Standard output is handed on as it comes and is not kept; only the tail of standard error is
    // kept.
    if (m_output == Output::Data) {
        keepTail(m_errors, m_process->readAllStandardError(), kKeptErrors);
        const QByteArray data = m_process->readAllStandardOutput();
        if (!data.isEmpty())
            emit dataReceived(data);
        return;
    }
    const QByteArray chunk = m_process->readAll();
    if (chunk.isEmpty())
        return;
    keep(chunk);
    // The decoder keeps its state between calls, so a character whose bytes are split across two
    // chunks comes out whole.
    emit outputReceived(m_decoder.decode(chunk));
}

void ToolJob::onProcessEnded()
{
    if (m_outcome != Outcome::None)
        return;
    m_running = false;
    if (m_ticker)
        m_ticker->stop();
    if (m_watchdog)
        m_watchdog->stop();
    if (m_output == Output::File) {
        QByteArray rest;
        QFile log(m_logPath);
        if (!m_logPath.isEmpty() && log.open(QIODevice::ReadOnly)) {
            // Reads at most the last 64 KiB and never starts before this run's start: with
            // logStart 10000 and a 200000-byte log, reading starts at 134464.
            log.seek(qMax(m_logStart, log.size() - kKeptOutput));
            rest = log.readAll();
        }
        m_ownLog.reset();
        if (!rest.isEmpty()) {
            keep(rest);
            emit outputReceived(m_decoder.decode(rest));
        }
    } else if (m_output != Output::Discarded) {
        // Takes in what the pipes still hold after the last readyRead.
        readPipes();
    }

    // kill() ends the process with a crash exit, so the flags tell which of the job's kills it
    // was; an exit code, even after stop(), makes the outcome Finished.
    if (m_process->exitStatus() == QProcess::CrashExit) {
        m_outcome = m_stopping ? Outcome::Stopped : m_timedOut ? Outcome::TimedOut : Outcome::Crashed;
    } else {
        m_outcome = Outcome::Finished;
        m_exitCode = m_process->exitCode();
    }
    report();
}

void ToolJob::report()
{
    if (m_reported)
        return;
    // The job is marked as reported only for a real outcome, so an early call does not block the
    // later report.
    m_reported = m_outcome != Outcome::None;
    switch (m_outcome) {
    case Outcome::None: return;
    case Outcome::Finished: emit finished(m_exitCode); break;
    case Outcome::Stopped: emit stopped(); break;
    case Outcome::FailedToStart:
    case Outcome::Crashed:
    case Outcome::TimedOut: emit failed(m_outcome, outcomeText()); break;
    }
    emit ended();
}

void ToolJob::waitForEnded()
{
    // ended() comes from the event loop, so connecting it before exec() cannot miss it.
    if (!m_process || m_reported)
        return;
    QEventLoop loop;
    connect(this, &ToolJob::ended, &loop, &QEventLoop::quit);
    loop.exec();
}
