// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

class QProcess;

/// Splits an argument template into an argument list. Blanks outside double quotes separate
/// arguments; a quoted part belongs to its argument without its quotes, and "" alone is one
/// empty argument. Placeholders written "{NAME}" are replaced by values[NAME] after the split,
/// so a value with blanks, quotes, "$" or a leading "-" stays inside its one argument.
QStringList ExpandArgumentTemplate(const QString &argumentTemplate,
                                   const QMap<QString, QString> &values);

/// Runs one external tool at a time and waits for it without blocking the event loop.
/// Lives in the thread that uses it (the user-interface thread); the tool is a separate process.
///
/// While RunTool waits it runs a local event loop: the end of the process is noticed at once,
/// tick() is sent every 100 ms, and requestStop() ends the process at once. Every run reports
/// exactly one outcome through lastOutcome() and finished().
class ToolRunner : public QObject
{
    Q_OBJECT

public:
    enum class Outcome {
        None,          ///< nothing has run yet
        Finished,      ///< the tool ended by itself; lastExitCode() tells how
        Crashed,       ///< the tool was ended by a signal it did not ask for
        FailedToStart, ///< missing or not executable
        Stopped        ///< ended by requestStop()
    };
    Q_ENUM(Outcome)

    explicit ToolRunner(QObject *parent = nullptr);
    ~ToolRunner() override;

    /// The folder the tools run in (the temporary folder).
    void setWorkingFolder(const QString &folder) { m_workingFolder = folder; }
    QString workingFolder() const { return m_workingFolder; }
    /// A file that a run not shown appends the tool's output to; empty (the default): a
    /// temporary file of the run's own.
    void setOutputFile(const QString &path) { m_outputFile = path; }

    /// Starts tool (a full path) with arguments and waits until it ends. Returns true only when
    /// the tool ended by itself with exit code 0; false when it could not start, crashed,
    /// exited with another code or was stopped. show is handed on through started(): a tool
    /// here has no window, so a caller shows its output instead. A tool that cannot be started
    /// returns false at once and leaves StopRequested as it was; a started tool clears it.
    /// While a tool runs, a second call returns false at once and changes nothing.
    bool RunTool(const QString &tool, const QStringList &arguments, bool show);

    /// Asks the running tool to stop: sets StopRequested and ends the process at once.
    /// Without a running tool only the flag is set.
    void requestStop();
    bool isRunning() const { return m_process != nullptr; }

    /// Set by requestStop() (the status window's Stop and close box, Cancel in the overwrite
    /// question), cleared at the start of a batch and when a tool has just started.
    bool StopRequested = false;

    Outcome lastOutcome() const { return m_outcome; }
    int lastExitCode() const { return m_exitCode; }
    /// The tool's merged standard output and error of the last run (its last 64 KiB).
    QByteArray lastOutput() const { return m_output; }
    /// A short English text of how the last run ended, for failure reports.
    QString lastOutcomeText() const;

signals:
    /// The tool has started; show is what the caller passed to RunTool.
    void started(const QString &tool, const QStringList &arguments, bool show);
    /// The tool still runs after its first 100 ms: time to show the status window.
    void waiting();
    /// Every 100 ms while the tool runs.
    void tick();
    /// Text the tool wrote to its standard output or error: as it comes when the run was
    /// asked to show the tool, otherwise all at once when the tool has ended.
    void outputReceived(const QString &text);
    /// The run is over; sent once per RunTool call that got as far as starting the process.
    void finished(ToolRunner::Outcome outcome, int exitCode);

private:
    QString m_workingFolder;
    QString m_outputFile;
    QProcess *m_process = nullptr;
    Outcome m_outcome = Outcome::None;
    int m_exitCode = 0;
    QString m_toolName;
    QByteArray m_output;
};
