// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "files/ToolRunner.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <QTimer>

namespace {
constexpr int kTickMs = 100;
constexpr qsizetype kKeptOutput = 64 * 1024;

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

ToolRunner::~ToolRunner()
{
    if (m_process)
        m_process->kill();
}

void ToolRunner::requestStop()
{
    StopRequested = true;
    if (m_process && m_process->state() != QProcess::NotRunning)
        m_process->kill();
}

QString ToolRunner::lastOutcomeText() const
{
    switch (m_outcome) {
    case Outcome::None: return QString();
    case Outcome::Finished:
        return m_exitCode == 0 ? QStringLiteral("%1 finished").arg(m_toolName)
                               : QStringLiteral("%1 exited with code %2").arg(m_toolName).arg(m_exitCode);
    case Outcome::Crashed: return QStringLiteral("%1 crashed").arg(m_toolName);
    case Outcome::FailedToStart: return QStringLiteral("cannot start %1").arg(m_toolName);
    case Outcome::Stopped: return QStringLiteral("%1 was stopped").arg(m_toolName);
    }
    return QString();
}

bool ToolRunner::RunTool(const QString &tool, const QStringList &arguments, bool show)
{
    // A second tool while one runs (a click that reached a window during the wait) is
    // refused and leaves the running one's state alone.
    if (m_process)
        return false;
    m_toolName = QFileInfo(tool).fileName();
    m_exitCode = 0;
    m_output.clear();

    QProcess process;
    process.setProgram(tool);
    process.setArguments(arguments);
    process.setWorkingDirectory(m_workingFolder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    // Output nobody watches goes to a file, read once the tool has ended: a pipe would wake
    // this thread for every progress line the tool writes.
    QTemporaryFile ownLog;
    QString logPath;
    qint64 logStart = 0;
    if (!show && !m_outputFile.isEmpty()) {
        logPath = m_outputFile;
        logStart = qMax<qint64>(0, QFileInfo(logPath).size());
    } else if (!show && ownLog.open()) {
        logPath = ownLog.fileName();
    }
    if (!logPath.isEmpty())
        process.setStandardOutputFile(logPath, QIODevice::Append);
    process.start();
    if (!process.waitForStarted(-1)) {
        m_outcome = Outcome::FailedToStart;
        return false;
    }
    StopRequested = false;
    m_process = &process;
    emit started(tool, arguments, show);

    QEventLoop loop;
    QTimer ticker;
    ticker.setInterval(kTickMs);
    bool ended = false;
    bool stopped = false;
    bool announced = false;
    QStringDecoder decoder(QStringDecoder::System);

    connect(&process, &QProcess::readyRead, this, [&] {
        const QByteArray chunk = process.readAll();
        m_output += chunk;
        if (m_output.size() > kKeptOutput)
            m_output.remove(0, m_output.size() - kKeptOutput);
        emit outputReceived(decoder.decode(chunk));
    });
    connect(&process, &QProcess::finished, &loop, [&] {
        ended = true;
        loop.quit();
    });
    connect(&ticker, &QTimer::timeout, this, [&] {
        if (StopRequested) {
            stopped = true;
            process.kill();
            return;
        }
        if (!announced) {
            announced = true;
            emit waiting();
        }
        emit tick();
    });

    ticker.start();
    if (process.state() == QProcess::NotRunning)
        ended = true;
    if (!ended)
        loop.exec();
    ticker.stop();
    // A kill is not yet a reaped process; wait for it so that nothing outlives the call.
    if (process.state() != QProcess::NotRunning)
        process.waitForFinished(-1);
    QByteArray rest;
    if (logPath.isEmpty()) {
        rest = process.readAll();
    } else {
        QFile log(logPath);
        if (log.open(QIODevice::ReadOnly)) {
            log.seek(qMax(logStart, log.size() - kKeptOutput));
            rest = log.readAll();
        }
    }
    m_output += rest;
    if (m_output.size() > kKeptOutput)
        m_output.remove(0, m_output.size() - kKeptOutput);
    if (!rest.isEmpty())
        emit outputReceived(decoder.decode(rest));
    m_process = nullptr;

    stopped = stopped || StopRequested;
    if (stopped && process.exitStatus() == QProcess::CrashExit) {
        m_outcome = Outcome::Stopped;
    } else if (process.exitStatus() == QProcess::CrashExit) {
        m_outcome = Outcome::Crashed;
    } else {
        m_outcome = Outcome::Finished;
        m_exitCode = process.exitCode();
    }
    emit finished(m_outcome, m_exitCode);
    return m_outcome == Outcome::Finished && m_exitCode == 0;
}
