// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "converter/FileConverter.h"

#include "converter/ConversionJob.h"
#include "files/ToolRunner.h"

#include "files/ByteText.h"

#include <QDateTime>

#include <sys/stat.h>

// A failed stat gives the empty array. Otherwise device, inode, size and modification time
// (seconds, then nanoseconds) are joined as text: device 5, inode 77, 1024 bytes, 12 s and 500 ns
// give "5:77:1024:12.500".
QByteArray FileIdentity(const QString &path)
{
    struct stat info {};
    if (::stat(FileSystemName(path).constData(), &info) != 0)
        return QByteArray();
    return QByteArray::number(qulonglong(info.st_dev)) + ':' + QByteArray::number(qulonglong(info.st_ino)) + ':'
           + QByteArray::number(qlonglong(info.st_size)) + ':' + QByteArray::number(qlonglong(info.st_mtim.tv_sec))
           + '.' + QByteArray::number(qlonglong(info.st_mtim.tv_nsec));
}

// The runner is a child of the converter. Its ticks are forwarded as the elapsed time since
// RunStartTime.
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
    // The runner's working folder follows the temporary folder whenever the folders change.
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

// Both counters rise, the running tools are ended, and stopAsked lets listeners such as
// ConversionQueue end the jobs waiting at their gates.
void FileConverter::requestStop()
{
    ++m_stopCount;
    ++m_haltCount;
    m_runner->requestStop();
    emit stopAsked();
}

// Only the halt count rises: m_stopCount stays, stopAsked is not sent, and running tools are not
// ended.
void FileConverter::cancelRun()
{
    ++m_haltCount;
    setStopRequested(true);
}

void FileConverter::restartClock()
{
    RunStartTime = QDateTime::currentSecsSinceEpoch();
}

QString FileConverter::ElapsedText() const
{
    return ElapsedText(QDateTime::currentSecsSinceEpoch() - RunStartTime);
}

// Negative spans show as zero, and the hours do not wrap, so 90000 seconds gives "25:00:00".
QString FileConverter::ElapsedText(qint64 seconds)
{
    if (seconds < 0)
        seconds = 0;
    return QString::asprintf("%02lld:%02lld:%02lld", seconds / 3600, (seconds / 60) % 60,
                             seconds % 60);
}

// The request's sourceGoes stays false. The job lives on the stack, and its result is copied out
// before the job is destroyed.
ConvertResult FileConverter::ConvertFile(const QString &source, const QString &target,
                                         bool restart, const QString &artist,
                                         const QString &year, const QString &album,
                                         const QString &title, int bitrate, bool show)
{
    ConversionRequest request;
    request.source = source;
    request.target = target;
    request.restart = restart;
    request.artist = artist;
    request.year = year;
    request.album = album;
    request.title = title;
    request.bitrate = bitrate;
    request.show = show;
    ConversionJob job(*this, request);
    job.start();
    job.waitForFinished();
    return job.result();
}
