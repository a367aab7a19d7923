// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include <functional>
#include <memory>

class QProcess;
class QTemporaryFile;
class QTimer;

/// One run of one external tool: a QProcess given an argument list (never a shell), watched
/// from the event loop without a loop of its own. Every started job reports exactly one
/// outcome, always from the event loop and never from within start(): finished() when the tool
/// ended by itself, failed() when it could not start, crashed or outran its time limit, or
/// stopped() after stop(); ended() follows that one signal. Lives in the thread that starts it.
class ToolJob : public QObject
{
    Q_OBJECT

public:
    enum class Outcome {
        None,          ///< not started, or still running
        Finished,      ///< the tool ended by itself; exitCode() tells how
        FailedToStart, ///< missing or not executable
        Crashed,       ///< ended by a signal it did not ask for
        TimedOut,      ///< ended by the job because it outran its time limit
        Stopped        ///< ended by stop()
    };
    Q_ENUM(Outcome)

    /// Where the tool's standard output and error go.
    enum class Output {
        File,      ///< both, merged, to a file, read once the tool has ended (the default)
        Shown,     ///< both, merged, through a pipe, handed on by outputReceived() as they come
        Data,      ///< standard output through a pipe to dataReceived() as it comes; standard
                   ///< error kept apart, its last 4 KiB in errorOutput()
        Discarded, ///< nowhere, and no pipe: the tool may outlive the program
    };
    Q_ENUM(Output)

    explicit ToolJob(QObject *parent = nullptr);
    /// A job still running ends its tool at once and waits (bounded) for it to be gone, unless
    /// setLetRunOnDestruction() was asked for.
    ~ToolJob() override;

    /// The folder the tool runs in; empty: the program's own working folder.
    void setWorkingFolder(const QString &folder) { m_workingFolder = folder; }
    void setOutput(Output output) { m_output = output; }
    /// With Output::File: the file the tool's output is appended to; empty (the default): a
    /// temporary file of the job's own.
    void setOutputFile(const QString &path) { m_outputFile = path; }
    /// Milliseconds the tool may run before the job ends it and fails it as TimedOut; 0 (the
    /// default): no limit.
    void setTimeLimit(int milliseconds) { m_timeLimitMs = milliseconds; }
    /// Asked every 100 ms while the tool runs, before tick(): true stops the job.
    void setStopCondition(std::function<bool()> condition) { m_stopCondition = std::move(condition); }
    /// Whether a job destroyed while its tool runs lets the tool finish on its own instead of
    /// ending it; for tools that write their result whether or not anyone waits (Output::Discarded).
    void setLetRunOnDestruction(bool let) { m_letRun = let; }

    /// Starts tool (a full path) with arguments; a job runs once. The outcome follows by signal.
    void start(const QString &tool, const QStringList &arguments);
    /// Ends the running tool at once (SIGKILL); the job reports stopped() once the process is
    /// gone. Without a running tool nothing happens.
    void stop();

    bool isRunning() const { return m_running; }
    /// The outcome has been reported.
    bool hasEnded() const { return m_reported; }
    Outcome outcome() const { return m_outcome; }
    int exitCode() const { return m_exitCode; }
    /// Ended by itself with exit code 0.
    bool succeeded() const { return m_outcome == Outcome::Finished && m_exitCode == 0; }
    QString toolName() const { return m_toolName; }
    /// The tool's merged output (its last 64 KiB); empty for Output::Data and Discarded.
    QByteArray output() const { return m_kept; }
    /// With Output::Data: the last 4 KiB the tool wrote to its standard error.
    QByteArray errorOutput() const { return m_errors; }
    /// A short English text of how the job ended, for failure reports ("lame exited with code
    /// 1", "cannot start oggenc", ...); empty while it runs.
    QString outcomeText() const;

    /// Waits until the job has ended, running a local event loop so that the window stays
    /// responsive. For the few synchronous calls of the program (RunTool, ConvertFile of an
    /// import or export, CheckAudioFile); a time limit or stop() bounds it.
    void waitForEnded();

signals:
    /// The tool's process has started.
    void started();
    /// The tool still runs after its first 100 ms: time to show a status window.
    void waiting();
    /// Every 100 ms while the tool runs.
    void tick();
    /// Text the tool wrote (Output::Shown: as it comes; Output::File: all at once at the end).
    void outputReceived(const QString &text);
    /// Bytes the tool wrote to its standard output (Output::Data), as they come.
    void dataReceived(const QByteArray &bytes);

    /// The tool ended by itself with exitCode.
    void finished(int exitCode);
    /// The tool could not start, crashed or outran its time limit; reason is outcomeText().
    void failed(ToolJob::Outcome why, const QString &reason);
    /// The tool was ended by stop().
    void stopped();
    /// Sent right after the one outcome signal.
    void ended();

private:
    void onTick();
    void onProcessEnded();
    void readPipes();
    void keep(const QByteArray &chunk);
    void report();

    QString m_workingFolder;
    Output m_output = Output::File;
    QString m_outputFile;
    int m_timeLimitMs = 0;
    std::function<bool()> m_stopCondition;
    bool m_letRun = false;

    QProcess *m_process = nullptr;
    QTimer *m_ticker = nullptr;
    QTimer *m_watchdog = nullptr;
    std::unique_ptr<QTemporaryFile> m_ownLog;
    QString m_logPath;
    qint64 m_logStart = 0;
    bool m_running = false;
    bool m_announced = false;
    bool m_stopping = false;
    bool m_timedOut = false;
    bool m_reported = false;
    Outcome m_outcome = Outcome::None;
    int m_exitCode = 0;
    QString m_toolName;
    QByteArray m_kept;
    QByteArray m_errors;
    QStringDecoder m_decoder{QStringDecoder::System};
};
