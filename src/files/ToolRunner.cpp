// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "files/ToolRunner.h"

#include <utility>

namespace {
QString substitute(QString argument, const QMap<QString, QString> &values)
{
    // One pass from left to right, so a value is never searched for placeholders again.
    QString result;
    qsizetype i = 0;
    while (i < argument.size()) {
        const qsizetype open = argument.indexOf(QLatin1Char('{'), i);
        const qsizetype close = open < 0 ? -1 : argument.indexOf(QLatin1Char('}'), open);
        if (open < 0 || close < 0) {
            result += argument.mid(i);
            break;
        }
        const QString key = argument.mid(open + 1, close - open - 1);
        result += argument.mid(i, open - i);
        if (values.contains(key))
            result += values.value(key);
        else
            result += argument.mid(open, close - open + 1);
        i = close + 1;
    }
    return result;
}
} // namespace

QStringList ExpandArgumentTemplate(const QString &argumentTemplate,
                                   const QMap<QString, QString> &values)
{
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    for (const QChar c : argumentTemplate) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            inArgument = true;
        } else if (c == QLatin1Char(' ') && !quoted) {
            if (inArgument)
                arguments << substitute(current, values);
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument)
        arguments << substitute(current, values);
    return arguments;
}

ToolRunner::ToolRunner(QObject *parent)
    : QObject(parent)
{
}

// The jobs are children and end their tools as they go.
ToolRunner::~ToolRunner() = default;

void ToolRunner::requestStop()
{
    StopRequested = true;
    for (ToolJob *job : std::as_const(m_jobs))
        job->stop();
}

ToolJob *ToolRunner::Start(const QString &tool, const QStringList &arguments, bool show,
                           const QString &outputFile)
{
    auto *job = new ToolJob(this);
    job->setWorkingFolder(m_workingFolder);
    job->setOutput(show ? ToolJob::Output::Shown : ToolJob::Output::File);
    job->setOutputFile(outputFile);
    // A flag set directly (the status window closed) ends the tool at its next tick.
    job->setStopCondition([this] { return StopRequested; });
    connect(job, &ToolJob::started, this, [this, tool, arguments, show] {
        StopRequested = false;
        emit started(tool, arguments, show);
    });
    connect(job, &ToolJob::waiting, this, &ToolRunner::waiting);
    connect(job, &ToolJob::tick, this, &ToolRunner::tick);
    connect(job, &ToolJob::outputReceived, this, &ToolRunner::outputReceived);
    connect(job, &ToolJob::ended, this, [this, job] {
        m_jobs.removeOne(job);
        m_outcome = job->outcome();
        m_exitCode = job->exitCode();
        m_outcomeText = job->outcomeText();
        m_output = job->output();
        if (m_outcome != Outcome::FailedToStart)
            emit finished(m_outcome, m_exitCode);
        job->deleteLater();
    });
    m_jobs << job;
    job->start(tool, arguments);
    return job;
}

bool ToolRunner::RunTool(const QString &tool, const QStringList &arguments, bool show)
{
    // A second tool while one runs (a click that reached a window during the wait) is
    // refused and leaves the running one's state alone.
    if (isRunning())
        return false;
    m_output.clear();
    m_exitCode = 0;
    Start(tool, arguments, show, m_outputFile)->waitForEnded();
    return m_outcome == Outcome::Finished && m_exitCode == 0;
}
