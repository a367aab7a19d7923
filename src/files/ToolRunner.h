// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include "files/ToolJob.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

/// Splits an argument template into an argument list. Blanks outside double quotes separate
/// arguments; a quoted part belongs to its argument without its quotes, and "" alone is one
/// empty argument. Placeholders written "{NAME}" are replaced by values[NAME] after the split,
/// so a value with blanks, quotes, "$" or a leading "-" stays inside its one argument.
QStringList ExpandArgumentTemplate(const QString &argumentTemplate,
                                   const QMap<QString, QString> &values);

/// Runs the external tools of one user of them (a converter) as jobs, and holds what they
/// share: the working folder, the stop flag, the signals a status window follows, and how the
/// last job ended. Lives in the thread that uses it (the user-interface thread); each tool is a
/// separate process.
///
/// Start() runs a tool without waiting; RunTool() starts one and waits for it. Either way the
/// end of the process is noticed at once, tick() is sent every 100 ms, and requestStop() ends
/// the running tools at once.
class ToolRunner : public QObject
{
    Q_OBJECT

public:
    using Outcome = ToolJob::Outcome;

    explicit ToolRunner(QObject *parent = nullptr);
    ~ToolRunner() override;

    /// The folder the tools run in (the temporary folder).
    void setWorkingFolder(const QString &folder) { m_workingFolder = folder; }
    QString workingFolder() const { return m_workingFolder; }
    /// A file that a RunTool run not shown appends the tool's output to; empty (the default):
    /// a temporary file of the run's own.
    void setOutputFile(const QString &path) { m_outputFile = path; }

    /// Starts tool (a full path) with arguments without waiting and returns its job, which
    /// reports its one outcome by its own signals and is deleted after that. Unless show is
    /// set, the output goes to outputFile (empty: a temporary file of the job's own); show is
    /// handed on through started(), for a caller that shows the output. The runner clears
    /// StopRequested when the tool has started, stops it at its next tick once StopRequested
    /// is set, and passes its started(), waiting(), tick() and outputReceived() on.
    ToolJob *Start(const QString &tool, const QStringList &arguments, bool show,
                   const QString &outputFile = QString());

    /// Starts tool (a full path) with arguments and waits until it ends, the event loop
    /// running meanwhile. Returns true only when the tool ended by itself with exit code 0;
    /// false when it could not start, crashed, exited with another code or was stopped. A tool
    /// that cannot be started returns false at once and leaves StopRequested as it was; a
    /// started tool clears it. While a tool of this runner runs, a call returns false at once
    /// and changes nothing.
    bool RunTool(const QString &tool, const QStringList &arguments, bool show);

    /// Asks the running tools to stop: sets StopRequested and ends them at once. Without a
    /// running tool only the flag is set.
    void requestStop();
    bool isRunning() const { return !m_jobs.isEmpty(); }

    /// Set by requestStop() (the status window's Stop and close box, Cancel in the overwrite
    /// question), cleared at the start of a batch and when a tool has just started.
    bool StopRequested = false;

    Outcome lastOutcome() const { return m_outcome; }
    int lastExitCode() const { return m_exitCode; }
    /// The tool's merged standard output and error of the last run (its last 64 KiB).
    QByteArray lastOutput() const { return m_output; }
    /// A short English text of how the last run ended, for failure reports.
    QString lastOutcomeText() const { return m_outcomeText; }

signals:
    /// A tool has started; show is what the caller passed.
    void started(const QString &tool, const QStringList &arguments, bool show);
    /// A tool still runs after its first 100 ms: time to show the status window.
    void waiting();
    /// Every 100 ms while a tool runs.
    void tick();
    /// Text a tool wrote to its standard output or error: as it comes when the run was asked
    /// to show the tool, otherwise all at once when the tool has ended.
    void outputReceived(const QString &text);
    /// A run is over; sent once per tool whose process got as far as starting.
    void finished(ToolRunner::Outcome outcome, int exitCode);

private:
    QString m_workingFolder;
    QString m_outputFile;
    QList<ToolJob *> m_jobs;
    Outcome m_outcome = Outcome::None;
    int m_exitCode = 0;
    QString m_outcomeText;
    QByteArray m_output;
};
