// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "converter/ConversionJob.h"

#include "converter/PlainText.h"

#include "files/FileTools.h"
#include "files/SafeFile.h"
#include "files/ToolRunner.h"
#include "files/TypeLists.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>
#include <QTime>

#include <cerrno>
#include <cstring>

namespace {
const char kClaim[] = ".claim";
// The tools write their output in blocks of at most 32 KiB and say nothing when the last ones
// find the disk full. Less free space than this after a tool ran means its output may lack
// its end, even when the length it shows is within the tolerance.
constexpr qint64 kToolSpare = 64 * 1024;
// A copy of known size that failed on a disk with less room than its size and this margin
// (for the file system's own blocks) failed for want of space.
constexpr qint64 kCopySpare = 1024 * 1024;

QString noSpace(const QString &folder)
{
    return QStringLiteral("not enough disk space in %1").arg(folder);
}

bool lacksRoom(const QString &folder, qint64 bytes)
{
    const qint64 free = FreeSpaceOf(folder);
    return free >= 0 && free < bytes + kCopySpare;
}

ConvertResult failure(ConvertFailure why, const QString &reason)
{
    ConvertResult result;
    result.failure = why;
    result.reason = reason;
    return result;
}

qint64 sizeOf(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() ? info.size() : -1;
}

// The last line a tool wrote, which is where the tools put their complaint.
QString lastLineOf(const QByteArray &output)
{
    const QList<QByteArray> lines = output.split('\n');
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        // Progress displays rewrite one line with carriage returns; keep the last state.
        QByteArray line = *it;
        line = line.mid(line.lastIndexOf('\r') + 1).trimmed();
        // Colours and cursor moves are for the tool's own terminal, not for a report.
        const QString said = WithoutTerminalCodes(QString::fromLocal8Bit(line)).trimmed();
        if (!said.isEmpty())
            return said;
    }
    return QString();
}

bool toolRanOutOfSpace(const QString &folder, const QByteArray &output)
{
    const qint64 free = FreeSpaceOf(folder);
    if (free >= 0 && free < kToolSpare)
        return true;
    return output.contains(std::strerror(ENOSPC));
}

// The time stamp names the working files of one call. Two calls within a millisecond, a
// second program on the same folder, or files left by an earlier run could share it, so a
// stamp is taken only when none of its names exists, and it is claimed by a marker file
// created new. The working files themselves are not made ahead: a tool must create its output
// new, and a file emptied and written again costs far more to delete on some file systems.
QString claimStamp(const QString &tempFolder, const QStringList &extensions)
{
    const QString stamp = QTime::currentTime().toString(QStringLiteral("mmsszzz"));
    for (int n = 0; n < 1000; ++n) {
        const QString candidate = n == 0 ? stamp : stamp + QLatin1Char('_') + QString::number(n);
        bool taken = false;
        for (const QString &ext : extensions)
            taken = taken || QFileInfo::exists(tempFolder + candidate + ext);
        if (taken)
            continue;
        QFile claim(tempFolder + candidate + QLatin1String(kClaim));
        if (claim.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return candidate;
        if (!QFileInfo(tempFolder).isDir())
            break;
    }
    return QString();
}
} // namespace

ConversionJob::ConversionJob(FileConverter &converter, const ConversionRequest &request, QObject *parent)
    : QObject(parent)
    , m_converter(converter)
    , m_request(request)
{
    connect(&converter, &FileConverter::stopAsked, this, &ConversionJob::stopNow);
}

ConversionJob::~ConversionJob()
{
    if (m_tool)
        m_tool->stop();
}

void ConversionJob::start()
{
    m_stopsAtStart = m_converter.m_stopCount;
    if (m_request.restart)
        m_converter.restartClock();
    // The first step already may fail, and a result is only ever sent from the event loop.
    QMetaObject::invokeMethod(this, &ConversionJob::begin, Qt::QueuedConnection);
}

bool ConversionJob::stoppedMeanwhile() const
{
    return m_converter.m_stopCount != m_stopsAtStart;
}

void ConversionJob::stopNow()
{
    // A conversion whose tools are over only checks its result and puts it in place, which
    // takes a moment: a stop lets it finish, as it lets a file whose tool has ended.
    if (m_done || m_toolsOver || m_stopsAtStart == m_converter.m_stopCount)
        return;
    // A running tool is ended by the runner and reports itself; a running check is cut short.
    if (m_probe)
        m_probe->stop();
}

void ConversionJob::begin()
{
    if (m_done)
        return;
    if (stoppedMeanwhile())
        return finish(failure(stopFailure(), QStringLiteral("stopped")));
    const QString &source = m_request.source;
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.exists())
        return finish(failure(ConvertFailure::SourceMissing, QStringLiteral("no such file")));
    // Some encoders turn an empty file into a valid, silent result; it is no sound.
    if (sourceInfo.isFile() && sourceInfo.size() == 0)
        return finish(failure(ConvertFailure::SourceEmpty, QStringLiteral("the file is empty")));
    m_sourceExt = ExtensionOf(source).toLower();
    m_targetExt = ExtensionOf(m_request.target).toLower();
    if (m_sourceExt == m_targetExt)
        return finish(failure(ConvertFailure::SameType,
                              QStringLiteral("the source is of the target type already")));

    const QString temp = m_converter.tempFolder();
    const QString stamp = claimStamp(temp, {m_sourceExt, QStringLiteral(".wav"), m_targetExt});
    if (stamp.isEmpty())
        return finish(failure(ConvertFailure::CopyFailed,
                              QStringLiteral("cannot write to the temporary folder %1").arg(temp)));
    m_copy = temp + stamp + m_sourceExt;
    m_intermediate = temp + stamp + QStringLiteral(".wav");
    m_output = temp + stamp + m_targetExt;
    // The claim, which goes at the end in any case, also takes the tools' output.
    m_claim = temp + stamp + QLatin1String(kClaim);

    m_sourceIdentity = FileIdentity(source);
    if (FileCopy::CopyNew(source, m_copy) != 0) {
        if (sourceInfo.isFile() && lacksRoom(temp, sourceInfo.size())) {
            // Tools writing there now may have met the full disk too.
            ++m_converter.m_tempFullCount;
            return fail(ConvertFailure::CopyFailed, noSpace(temp));
        }
        return fail(ConvertFailure::CopyFailed, QStringLiteral("cannot read the file"));
    }
    // A source written to while it was copied may have left a copy of neither version.
    if (FileIdentity(source) != m_sourceIdentity)
        return fail(ConvertFailure::CopyFailed, QStringLiteral("the file changed while it was read"));
    // The tools take what they are given: lame reads any file named .wav as raw samples. So the
    // copy they are to read must be sound, and its length is what each output must match.
    probe(m_copy, &ConversionJob::sourceChecked);
}

void ConversionJob::probe(const QString &path, void (ConversionJob::*next)(const AudioCheck &))
{
    auto *probe = new AudioProbe(this);
    m_probe = probe;
    connect(probe, &AudioProbe::checked, this, [this, probe, next](const AudioCheck &check) {
        probe->deleteLater();
        if (stoppedMeanwhile() && !m_toolsOver)
            return fail(stopFailure(), QStringLiteral("stopped"));
        (this->*next)(check);
    });
    probe->start(path, m_converter.ffprobePath());
}

void ConversionJob::sourceChecked(const AudioCheck &check)
{
    if (!check.readable)
        return fail(ConvertFailure::SourceUnreadable,
                    QStringLiteral("not a readable sound file (%1)").arg(check.reason));
    m_sourceCheck = check;
    if (!m_gatePassed && !m_gateOpen) {
        m_atGate = true;
        emit atGate();
        return;
    }
    askAndConvert();
}

void ConversionJob::passGate()
{
    if (m_done || m_gatePassed)
        return;
    m_gateOpen = true;
    if (m_atGate) {
        m_atGate = false;
        askAndConvert();
    }
}

void ConversionJob::abandon()
{
    if (m_done || m_gatePassed)
        return;
    m_atGate = false;
    // A check still running is cut short and finds the job done.
    if (m_probe)
        m_probe->stop();
    fail(ConvertFailure::NotStarted, QStringLiteral("not started, the run was stopped"));
}

ConvertFailure ConversionJob::stopFailure() const
{
    return m_gatePassed ? ConvertFailure::Stopped : ConvertFailure::NotStarted;
}

void ConversionJob::askAndConvert()
{
    m_gatePassed = true;
    if (stoppedMeanwhile())
        return fail(ConvertFailure::Stopped, QStringLiteral("stopped"));
    const QString &target = m_request.target;
    if (QFileInfo::exists(target) && !m_converter.OverwriteAll) {
        if (m_converter.OverwriteNone)
            return fail(ConvertFailure::TargetExists, QStringLiteral("%1 exists").arg(target));
        const auto &question = m_converter.m_question;
        const OverwriteAnswer answer = question ? question(target) : OverwriteAnswer::No;
        // The question waited in an event loop, where a stop may have come.
        if (m_done)
            return;
        switch (answer) {
        case OverwriteAnswer::No:
            return fail(ConvertFailure::TargetExists, QStringLiteral("%1 exists").arg(target));
        case OverwriteAnswer::NoToAll:
            m_converter.OverwriteNone = true;
            return fail(ConvertFailure::TargetExists, QStringLiteral("%1 exists").arg(target));
        case OverwriteAnswer::Cancel:
            m_converter.cancelRun();
            return fail(ConvertFailure::Cancelled, QStringLiteral("cancelled"));
        case OverwriteAnswer::YesToAll:
            m_converter.OverwriteAll = true;
            break;
        case OverwriteAnswer::Yes:
            break;
        }
        if (stoppedMeanwhile())
            return fail(ConvertFailure::Stopped, QStringLiteral("stopped"));
    }
    // The old target is not deleted here: it is replaced only by a complete result.

    m_plan = PlanConversion(m_sourceExt, m_targetExt);
    m_values.title = m_request.title;
    m_values.artist = m_request.artist;
    m_values.album = m_request.album;
    m_values.year = m_request.year;
    m_values.bitrate = m_request.bitrate;
    m_values.sourcePath = m_request.source;
    m_firstStage = m_plan.twoStage();
    if (m_firstStage)
        runStage(m_plan.first, m_copy, m_intermediate, QStringLiteral(".wav"));
    else
        runStage(m_plan.final, m_copy, m_output, m_targetExt);
}

void ConversionJob::runStage(ToolStep step, const QString &in, const QString &out, const QString &outExt)
{
    // A stop asked between the tools counts as well, though the next tool would clear the flag.
    if (stoppedMeanwhile())
        return fail(ConvertFailure::Stopped, QStringLiteral("stopped"));
    QFile::remove(out);
    m_stageIn = in;
    m_stageOut = out;
    m_stageExt = outExt;
    m_stageTool = ToolFileOf(step);
    m_values.in = in;
    m_values.out = out;
    m_tempFullAtStageStart = m_converter.m_tempFullCount;
    m_tool = m_converter.runner().Start(m_converter.binFolder() + m_stageTool,
                                         StepArguments(step, m_values), m_request.show, m_claim);
    connect(m_tool, &ToolJob::tick, this, &ConversionJob::watchTempSpace);
    connect(m_tool, &ToolJob::ended, this, &ConversionJob::toolEnded);
}

void ConversionJob::watchTempSpace()
{
    const qint64 free = FreeSpaceOf(m_converter.tempFolder());
    if (free >= 0 && free < kToolSpare)
        ++m_converter.m_tempFullCount;
}

bool ConversionJob::tempRanFullDuringStage() const
{
    return m_converter.m_tempFullCount != m_tempFullAtStageStart;
}

// A stage counts only when its output is verified, whatever the tool's exit code said: a
// tool that met a full disk may end with 0 and a cut-off file.
void ConversionJob::toolEnded()
{
    const ToolJob &tool = *m_tool;
    m_tool = nullptr;
    if (!m_firstStage) {
        m_toolsOver = true;
        emit toolsDone();
    }
    const QString temp = m_converter.tempFolder();
    if (tool.outcome() == ToolJob::Outcome::Stopped)
        return stageDone(failure(ConvertFailure::Stopped, QStringLiteral("stopped")));
    if (tool.outcome() != ToolJob::Outcome::FailedToStart && toolRanOutOfSpace(temp, tool.output())) {
        ++m_converter.m_tempFullCount;
        return stageDone(failure(tool.succeeded() ? ConvertFailure::ResultInvalid : ConvertFailure::ToolFailed,
                                 noSpace(temp)));
    }
    // Another conversion found the disk full while this tool wrote, and may have freed its
    // space since. A tool that met the full disk may have lost the end of its output and still
    // ended with 0, leaving a result short by less than the length check tolerates: the stage
    // fails for want of space, whatever its output looks like.
    if (tool.outcome() != ToolJob::Outcome::FailedToStart && tempRanFullDuringStage())
        return stageDone(failure(tool.succeeded() ? ConvertFailure::ResultInvalid : ConvertFailure::ToolFailed,
                                 noSpace(temp)));
    if (!tool.succeeded()) {
        QString reason = tool.outcomeText();
        const QString said = lastLineOf(tool.output());
        if (!said.isEmpty())
            reason += QStringLiteral(": ") + said;
        return stageDone(failure(ConvertFailure::ToolFailed, reason));
    }
    if (sizeOf(m_stageOut) <= 0)
        return stageDone(failure(ConvertFailure::ToolFailed,
                                 QStringLiteral("%1 wrote no output").arg(m_stageTool)));
    probe(m_stageOut, &ConversionJob::outputChecked);
}

void ConversionJob::outputChecked(const AudioCheck &check)
{
    const QString problem = ResultProblem(m_sourceCheck, check, m_stageExt);
    if (!problem.isEmpty() && tempRanFullDuringStage())
        return stageDone(failure(ConvertFailure::ResultInvalid, noSpace(m_converter.tempFolder())));
    if (!problem.isEmpty())
        return stageDone(failure(ConvertFailure::ResultInvalid, QStringLiteral("%1: %2").arg(m_stageTool, problem)));
    stageDone(ConvertResult());
}

void ConversionJob::stageDone(const ConvertResult &stage)
{
    // A stage's input goes once the stage is over, whatever its outcome.
    QFile::remove(m_stageIn);
    if (!stage.ok())
        return fail(stage.failure, stage.reason);
    if (m_firstStage) {
        m_firstStage = false;
        return runStage(m_plan.final, m_intermediate, m_output, m_targetExt);
    }
    replaceTarget();
}

void ConversionJob::replaceTarget()
{
    emit resultVerified();
    const qint64 expected = sizeOf(m_output);
    const QString output = m_output;
    const QString target = m_request.target;
    // Flushing a file to the disk takes milliseconds, copying one to another disk longer. The
    // job's answer is delivered in this thread, and only while the job still exists.
    const QPointer<ConversionJob> self(this);
    const Durable flush = m_request.sourceGoes ? Durable::Always : Durable::WhenReplacing;
    QThreadPool::globalInstance()->start([self, output, target, expected, flush] {
        const FileResult moved = SafeFile::Move(output, target, flush);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, moved, expected] {
                if (self)
                    self->targetReplaced(moved, expected);
            },
            Qt::QueuedConnection);
    });
}

void ConversionJob::targetReplaced(const FileResult &moved, qint64 expected)
{
    const QString &target = m_request.target;
    if (!moved) {
        QFile::remove(m_output);
        const QString targetFolder = FolderOf(QFileInfo(target).absoluteFilePath());
        // A folder that takes no files says so, however much room its disk has.
        const bool refused = moved.error == EACCES || moved.error == EPERM || moved.error == EROFS;
        if (moved.noSpace() || (!refused && lacksRoom(targetFolder, expected)))
            return fail(ConvertFailure::TargetNotWritten, noSpace(targetFolder));
        return fail(ConvertFailure::TargetNotWritten,
                    QStringLiteral("cannot write %1: %2").arg(target, moved.reason));
    }
    QFile::remove(m_claim);
    ConvertResult result;
    result.targetSize = sizeOf(target);
    result.sourceIdentity = m_sourceIdentity;
    if (result.targetSize != expected)
        return finish(failure(ConvertFailure::TargetNotWritten, QStringLiteral("%1 is incomplete").arg(target)));
    finish(result);
}

void ConversionJob::fail(ConvertFailure why, const QString &reason)
{
    // Working files of a failed, declined or stopped call go at once: a copy of a long source
    // is as large as the source, and in a batch of many such files they would fill the disk
    // long before the cleanup at shutdown.
    for (const QString &path : {m_copy, m_intermediate, m_output}) {
        if (!path.isEmpty())
            QFile::remove(path);
    }
    if (!m_claim.isEmpty())
        QFile::remove(m_claim);
    finish(failure(why, reason));
}

void ConversionJob::finish(const ConvertResult &result)
{
    if (m_done)
        return;
    m_done = true;
    m_result = result;
    // A reason names files and quotes tools; it is shown on one line, never as commands to a
    // terminal.
    m_result.reason = WithVisibleControls(result.reason);
    emit finished(m_result);
}

void ConversionJob::waitForFinished()
{
    if (m_done)
        return;
    QEventLoop loop;
    connect(this, &ConversionJob::finished, &loop, &QEventLoop::quit);
    loop.exec();
}
