// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "converter/FileConverter.h"

#include "converter/AudioCheck.h"
#include "converter/ConversionTable.h"
#include "files/FileTools.h"
#include "files/TypeLists.h"
#include "files/ToolRunner.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTime>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {
constexpr qint64 kCopyBlock = 256 * 1024;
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
        if (!line.isEmpty())
            return QString::fromLocal8Bit(line);
    }
    return QString();
}

// Copies source into a file that must not exist yet, written in place.
bool copyNew(const QString &source, const QString &copy)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    QFile out(copy);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return false;
    bool ok = true;
    bool inKernel = true;
    qint64 copied = 0;
    for (;;) {
        // The kernel copies without a trip through this process where it can; where it
        // cannot from the start, the bytes go through here.
        if (inKernel) {
            const ssize_t done = ::copy_file_range(in.handle(), nullptr, out.handle(), nullptr,
                                                   size_t(kCopyBlock), 0);
            if (done > 0) {
                copied += done;
                continue;
            }
            if (done == 0)
                break;
            if (errno == EINTR)
                continue;
            if (copied > 0) {
                ok = false;
                break;
            }
            inKernel = false;
        }
        const QByteArray block = in.read(kCopyBlock);
        if (block.isEmpty()) {
            ok = in.error() == QFileDevice::NoError;
            break;
        }
        if (out.write(block) != block.size()) {
            ok = false;
            break;
        }
    }
    ok = ok && in.size() == out.size();
    out.close();
    ok = ok && out.error() == QFileDevice::NoError;
    if (!ok)
        QFile::remove(copy);
    return ok;
}

// Streams source onto target through a file beside the target that takes its name only when
// it is complete; the old target stays as it was when anything fails.
bool copyOver(const QString &source, const QString &target, QString &error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        error = in.errorString();
        return false;
    }
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        error = out.errorString();
        return false;
    }
    QByteArray buffer;
    for (;;) {
        buffer = in.read(kCopyBlock);
        if (buffer.isEmpty())
            break;
        if (out.write(buffer) != buffer.size()) {
            error = out.errorString();
            out.cancelWriting();
            return false;
        }
    }
    if (in.error() != QFileDevice::NoError) {
        error = in.errorString();
        out.cancelWriting();
        return false;
    }
    if (!out.commit()) {
        error = out.errorString();
        return false;
    }
    return true;
}
} // namespace

FileConverter::FileConverter(const QString &binFolder, const QString &tempFolder, QObject *parent)
    : QObject(parent)
    , m_runner(new ToolRunner(this))
{
    setFolders(binFolder, tempFolder);
    connect(m_runner, &ToolRunner::tick, this, [this] { emit elapsedTimeChanged(ElapsedText()); });
}

FileConverter::~FileConverter() = default;

void FileConverter::setFolders(const QString &binFolder, const QString &tempFolder)
{
    m_binFolder = binFolder;
    m_tempFolder = tempFolder;
    m_runner->setWorkingFolder(tempFolder);
}

void FileConverter::setOverwriteQuestion(std::function<OverwriteAnswer(const QString &)> question)
{
    m_question = std::move(question);
}

bool FileConverter::stopRequested() const
{
    return m_runner->StopRequested;
}

void FileConverter::setStopRequested(bool stop)
{
    m_runner->StopRequested = stop;
}

void FileConverter::requestStop()
{
    m_runner->requestStop();
}

void FileConverter::restartClock()
{
    RunStartTime = QDateTime::currentSecsSinceEpoch();
}

QString FileConverter::ElapsedText() const
{
    return ElapsedText(QDateTime::currentSecsSinceEpoch() - RunStartTime);
}

QString FileConverter::ElapsedText(qint64 seconds)
{
    if (seconds < 0)
        seconds = 0;
    return QString::asprintf("%02lld:%02lld:%02lld", seconds / 3600, (seconds / 60) % 60,
                             seconds % 60);
}

bool FileConverter::toolRanOutOfSpace(const QString &folder) const
{
    const qint64 free = FreeSpaceOf(folder);
    if (free >= 0 && free < kToolSpare)
        return true;
    return m_runner->lastOutput().contains(std::strerror(ENOSPC));
}

QString FileConverter::claimStamp(const QStringList &extensions) const
{
    // The time stamp names the working files of one call. Two calls within a millisecond, a
    // second program on the same folder, or files left by an earlier run could share it, so a
    // stamp is taken only when none of its names exists, and it is claimed by a marker file
    // created new. The working files themselves are not made ahead: a tool must create its
    // output new, and a file emptied and written again costs far more to delete on some file
    // systems.
    const QString stamp = QTime::currentTime().toString(QStringLiteral("mmsszzz"));
    for (int n = 0; n < 1000; ++n) {
        const QString candidate = n == 0 ? stamp : stamp + QLatin1Char('_') + QString::number(n);
        bool taken = false;
        for (const QString &ext : extensions)
            taken = taken || QFileInfo::exists(m_tempFolder + candidate + ext);
        if (taken)
            continue;
        QFile claim(m_tempFolder + candidate + QLatin1String(kClaim));
        if (claim.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return candidate;
        if (!QFileInfo(m_tempFolder).isDir())
            break;
    }
    return QString();
}

ConvertResult FileConverter::ConvertFile(const QString &source, const QString &target,
                                         bool restart, const QString &artist,
                                         const QString &year, const QString &album,
                                         const QString &title, int bitrate, bool show)
{
    if (restart)
        restartClock();
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.exists())
        return failure(ConvertFailure::SourceMissing, QStringLiteral("no such file"));
    // Some encoders turn an empty file into a valid, silent result; it is no sound.
    if (sourceInfo.isFile() && sourceInfo.size() == 0)
        return failure(ConvertFailure::SourceEmpty, QStringLiteral("the file is empty"));
    const QString sourceExt = ExtensionOf(source).toLower();
    const QString targetExt = ExtensionOf(target).toLower();
    if (sourceExt == targetExt)
        return failure(ConvertFailure::SameType,
                       QStringLiteral("the source is of the target type already"));

    const QString stamp = claimStamp({sourceExt, QStringLiteral(".wav"), targetExt});
    if (stamp.isEmpty())
        return failure(ConvertFailure::CopyFailed,
                       QStringLiteral("cannot write to the temporary folder %1").arg(m_tempFolder));
    const QString copy = m_tempFolder + stamp + sourceExt;
    const QString intermediate = m_tempFolder + stamp + QStringLiteral(".wav");
    const QString output = m_tempFolder + stamp + targetExt;
    const QString claim = m_tempFolder + stamp + QLatin1String(kClaim);

    // Working files of a failed call: empty ones and the claim always go; the rest stay for
    // the cleanup at shutdown unless the caller has none, or unless they filled the disk,
    // where they would only make the next files fail too.
    bool diskFull = false;
    auto fail = [&](ConvertFailure why, const QString &reason) {
        for (const QString &path : {copy, intermediate, output}) {
            if (!m_keepFailed || diskFull || sizeOf(path) == 0)
                QFile::remove(path);
        }
        QFile::remove(claim);
        return failure(why, reason);
    };

    // The claim, which goes at the end in any case, also takes the tools' output.
    m_runner->setOutputFile(claim);
    const std::unique_ptr<ToolRunner, void (*)(ToolRunner *)> outputBack(
        m_runner, [](ToolRunner *runner) { runner->setOutputFile(QString()); });
    if (!copyNew(source, copy)) {
        if (sourceInfo.isFile() && lacksRoom(m_tempFolder, sourceInfo.size()))
            return fail(ConvertFailure::CopyFailed, noSpace(m_tempFolder));
        return fail(ConvertFailure::CopyFailed, QStringLiteral("cannot read the file"));
    }
    // The tools take what they are given: lame reads any file named .wav as raw samples. So the
    // copy they are to read must be sound, and its length is what each output must match.
    const AudioCheck sourceCheck = CheckAudioFile(copy, ffprobePath());
    if (!sourceCheck.readable)
        return fail(ConvertFailure::SourceUnreadable,
                    QStringLiteral("not a readable sound file (%1)").arg(sourceCheck.reason));

    if (QFileInfo::exists(target) && !OverwriteAll) {
        const OverwriteAnswer answer = m_question ? m_question(target) : OverwriteAnswer::No;
        switch (answer) {
        case OverwriteAnswer::No:
            return fail(ConvertFailure::TargetExists, QStringLiteral("%1 exists").arg(target));
        case OverwriteAnswer::Cancel:
            setStopRequested(true);
            return fail(ConvertFailure::Cancelled, QStringLiteral("cancelled"));
        case OverwriteAnswer::YesToAll:
            OverwriteAll = true;
            break;
        case OverwriteAnswer::Yes:
            break;
        }
    }
    // The old target is not deleted here: it is replaced only by a complete result.

    const ConversionPlan plan = PlanConversion(sourceExt, targetExt);
    StepValues values;
    values.title = title;
    values.artist = artist;
    values.album = album;
    values.year = year;
    values.bitrate = bitrate;
    values.sourcePath = source;

    // A stage counts only when its output is verified, whatever the tool's exit code said: a
    // tool that met a full disk may end with 0 and a cut-off file.
    auto runStep = [&](ToolStep step, const QString &in, const QString &out,
                       const QString &outExt) -> ConvertResult {
        QFile::remove(out);
        values.in = in;
        values.out = out;
        const QString tool = ToolFileOf(step);
        const bool ran = m_runner->RunTool(m_binFolder + tool, StepArguments(step, values), show);
        const ToolRunner::Outcome outcome = m_runner->lastOutcome();
        if (outcome == ToolRunner::Outcome::Stopped)
            return failure(ConvertFailure::Stopped, QStringLiteral("stopped"));
        if (outcome != ToolRunner::Outcome::FailedToStart && toolRanOutOfSpace(m_tempFolder)) {
            diskFull = true;
            return failure(ran ? ConvertFailure::ResultInvalid : ConvertFailure::ToolFailed,
                           noSpace(m_tempFolder));
        }
        if (!ran) {
            QString reason = m_runner->lastOutcomeText();
            const QString said = lastLineOf(m_runner->lastOutput());
            if (!said.isEmpty())
                reason += QStringLiteral(": ") + said;
            return failure(ConvertFailure::ToolFailed, reason);
        }
        if (sizeOf(out) <= 0)
            return failure(ConvertFailure::ToolFailed, QStringLiteral("%1 wrote no output").arg(tool));
        const QString problem = ResultProblem(sourceCheck, CheckAudioFile(out, ffprobePath()), outExt);
        if (!problem.isEmpty())
            return failure(ConvertFailure::ResultInvalid, QStringLiteral("%1: %2").arg(tool, problem));
        return ConvertResult();
    };

    QString input = copy;
    if (plan.twoStage()) {
        const ConvertResult first = runStep(plan.first, copy, intermediate, QStringLiteral(".wav"));
        QFile::remove(copy);
        if (!first.ok())
            return fail(first.failure, first.reason);
        input = intermediate;
    }
    const ConvertResult last = runStep(plan.final, input, output, targetExt);
    QFile::remove(input);
    if (!last.ok())
        return fail(last.failure, last.reason);

    const qint64 expected = sizeOf(output);
    QString error;
    // On one file system the finished output simply takes the target's name; elsewhere it is
    // copied beside the target first.
    if (::rename(QFile::encodeName(output).constData(), QFile::encodeName(target).constData()) != 0) {
        const int why = errno;
        const QString targetFolder = FolderOf(QFileInfo(target).absoluteFilePath());
        const qint64 free = FreeSpaceOf(targetFolder);
        bool full = why == ENOSPC || why == EDQUOT;
        if (why != EXDEV) {
            error = QString::fromLocal8Bit(std::strerror(why));
        } else if (::access(QFile::encodeName(targetFolder).constData(), W_OK) != 0) {
            // A folder that takes no files says so, however much room its disk has.
            error = QString::fromLocal8Bit(std::strerror(errno));
        } else if (free >= 0 && free < expected) {
            // Not even tried: the copy beside the target could not hold the result.
            full = true;
        } else if (copyOver(output, target, error)) {
            error.clear();
        } else {
            full = lacksRoom(targetFolder, expected);
            if (error.isEmpty())
                error = QStringLiteral("write error");
        }
        QFile::remove(output);
        if (full)
            return fail(ConvertFailure::TargetNotWritten, noSpace(targetFolder));
        if (!error.isEmpty())
            return fail(ConvertFailure::TargetNotWritten,
                        QStringLiteral("cannot write %1: %2").arg(target, error));
    }
    QFile::remove(claim);
    ConvertResult result;
    result.targetSize = sizeOf(target);
    if (result.targetSize != expected)
        return failure(ConvertFailure::TargetNotWritten,
                       QStringLiteral("%1 is incomplete").arg(target));
    return result;
}
