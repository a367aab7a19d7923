// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "converter/BatchConversion.h"

#include "converter/ConversionQueue.h"
#include "converter/NamePool.h"
#include "files/FileTools.h"
#include "files/TypeLists.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMultiHash>
#include <QSet>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace {
QString joined(const QString &folder, const QString &name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// The source goes only when its target holds the complete result: the converter checked the
// result's sound and the size it wrote, and the file must still be there with that size, and
// not be the source. A source written to since it was copied holds what the result lacks, and
// stays.
bool targetComplete(const QString &source, const QString &target, const ConvertResult &result)
{
    const QFileInfo written(target);
    if (!result.ok() || !written.isFile() || written.size() != result.targetSize
        || result.targetSize <= 0)
        return false;
    if (result.sourceIdentity.isEmpty() || FileIdentity(source) != result.sourceIdentity)
        return false;
    return written.canonicalFilePath() != QFileInfo(source).canonicalFilePath();
}

// What identifies a file whether or not it exists yet: its path with the links of its folders
// (and its own, when it exists) followed.
QString pathKey(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? QDir::cleanPath(info.absolutePath()) : folder) + QLatin1Char('/')
           + info.fileName();
}

// A name from the pattern or the pool that would put the result outside its folder.
bool leavesFolder(const QString &name)
{
    if (name.startsWith(QLatin1Char('/')))
        return true;
    return name.split(QLatin1Char('/')).contains(QStringLiteral(".."));
}
} // namespace

int DefaultParallelConversions()
{
    return std::max(1, QThread::idealThreadCount());
}

int ParallelConversions(int value)
{
    return value >= 1 && value <= kMaxParallelConversions ? value : DefaultParallelConversions();
}

BatchConversion::BatchConversion(FileConverter &converter, QObject *parent)
    : QObject(parent)
    , m_converter(converter)
    , m_ticker(new QTimer(this))
{
    // The clock moves while short files come and go, when no tool runs long enough to tick.
    m_ticker->setInterval(100);
    connect(m_ticker, &QTimer::timeout, this, &BatchConversion::tick);
}

void BatchConversion::tick()
{
    emit progressChanged(m_clock.progress());
}

// A queue still running is a child and ends its tool.
BatchConversion::~BatchConversion() = default;

QString BatchConversion::TargetFor(const QString &source, const QString &resultName,
                                   const BatchSettings &settings, const QString &poolName)
{
    QString base = settings.targetFolder.isEmpty()
                       ? PathWithoutExtension(source)
                       : joined(settings.targetFolder, NameWithoutExtension(source));
    if (!poolName.isEmpty())
        base = FolderOf(base) + poolName;
    if (settings.patternSet)
        base = FolderOf(base) + PathWithoutExtension(resultName);
    return base + ExtensionOf(resultName).toLower();
}

QList<PlannedTarget> BatchConversion::PlanTargets(const QStringList &sources,
                                                  const QStringList &resultNames,
                                                  const BatchSettings &settings,
                                                  const NamePool *pool)
{
    const int count = int(sources.size());
    const QStringList poolNames = PeekPoolNames(pool, settings.usePool, count);
    QMultiHash<QString, int> sourceRows;
    for (int i = 0; i < count; ++i)
        sourceRows.insert(pathKey(sources.at(i)), i);
    auto anotherRowsSource = [&](const QString &key, int row) {
        for (auto it = sourceRows.constFind(key); it != sourceRows.constEnd() && it.key() == key; ++it) {
            if (it.value() != row)
                return true;
        }
        return false;
    };

    QList<PlannedTarget> plan;
    QSet<QString> written;
    for (int i = 0; i < count; ++i) {
        const QString resultName = resultNames.value(i);
        PlannedTarget planned;
        planned.target = TargetFor(sources.at(i), resultName, settings, poolNames.at(i));
        // The name the user gave, by the pattern or the pool; a source's own name cannot hold
        // a "/".
        const QString given = settings.patternSet ? PathWithoutExtension(resultName) : poolNames.at(i);
        const QString key = pathKey(planned.target);
        if (leavesFolder(given)) {
            planned.refusal = QStringLiteral("the name %1 leads out of the target folder")
                                  .arg(given + ExtensionOf(resultName).toLower());
        } else if (anotherRowsSource(key, i)) {
            planned.refusal = QStringLiteral("%1 is the source of another file of this batch")
                                  .arg(planned.target);
        } else if (written.contains(key)) {
            planned.refusal = QStringLiteral("another file of this batch is converted to %1")
                                  .arg(planned.target);
        } else {
            written.insert(key);
        }
        plan << planned;
    }
    return plan;
}

void BatchConversion::Start(BatchRows &rows, const BatchSettings &settings, NamePool *pool)
{
    if (m_queue)
        return;
    m_outcome = BatchOutcome();
    m_converter.OverwriteAll = false;
    m_converter.OverwriteNone = false;
    m_converter.setStopRequested(false);
    if (rows.count() == 0) {
        m_outcome.start = BatchOutcome::Start::NoFiles;
        emit finished(m_outcome);
        return;
    }
    if (!settings.targetFolder.isEmpty() && !FolderExists(settings.targetFolder)) {
        m_outcome.start = BatchOutcome::Start::InvalidTargetFolder;
        emit finished(m_outcome);
        return;
    }
    m_rows = &rows;
    m_pool = pool;
    m_settings = settings;
    emit runStarted(rows.count());
    m_converter.restartClock();

    // Every target is known before the first file is converted, so that no row writes over
    // what another row has written or is still to read.
    QStringList sources;
    QStringList resultNames;
    for (int i = 0; i < rows.count(); ++i) {
        sources << rows.source(i);
        resultNames << rows.resultName(i);
    }
    const QList<PlannedTarget> plan = PlanTargets(sources, resultNames, settings, pool);

    m_queue = new ConversionQueue(m_converter, this);
    m_queue->setMaxRunning(std::max(1, settings.parallel));
    QList<qint64> sizes;
    for (qsizetype i = 0; i < plan.size(); ++i) {
        const QFileInfo info(sources.at(i));
        sizes << (info.isFile() ? info.size() : 0);
        ConversionRequest request;
        request.source = sources.at(i);
        request.target = plan.at(i).target;
        request.artist = settings.artist;
        request.year = settings.year;
        request.album = settings.album;
        request.title = NameWithoutExtension(request.target);
        request.bitrate = settings.bitrate;
        request.show = settings.show;
        request.sourceGoes = settings.deleteSources;
        m_queue->add(request, plan.at(i).refusal);
    }
    m_converted.assign(size_t(plan.size()), false);
    m_tried.assign(size_t(plan.size()), false);
    connect(m_queue, &ConversionQueue::conversionStarted, this, &BatchConversion::conversionStarted);
    connect(m_queue, &ConversionQueue::conversionFinished, this, &BatchConversion::conversionFinished);
    connect(m_queue, &ConversionQueue::finished, this, &BatchConversion::queueFinished);
    m_clock.begin(sizes);
    m_ticker->start();
    m_queue->start();
}

int BatchConversion::rowOf(int index) const
{
    // A converted row has left the list; the rows of the others keep their order.
    int row = index;
    for (int i = 0; i < index; ++i)
        row -= m_converted[size_t(i)] ? 1 : 0;
    return row;
}

void BatchConversion::conversionStarted(int index)
{
    const ConversionRequest &request = m_queue->request(index);
    m_clock.fileStarted(index + 1);
    emit fileStarted(request.source, request.target, index + 1);
    tick();
}

void BatchConversion::conversionFinished(int index, const ConvertResult &result)
{
    const ConversionRequest &request = m_queue->request(index);
    const QString source = request.source;
    const QString target = request.target;
    const int row = rowOf(index);
    if (result.failure == ConvertFailure::NotStarted) {
        // As if the run had never reached it: the row stays as it was, the pool keeps its line.
        return;
    }
    // Lines are taken in list order, as the names were planned, whatever ended first.
    TakePoolName(m_pool, m_settings.usePool);
    m_clock.fileFinished(index);
    m_tried[size_t(index)] = true;
    if (result.ok()) {
        m_rows->remove(row);
        m_converted[size_t(index)] = true;
        ++m_outcome.converted;
        if (m_settings.deleteSources && targetComplete(source, target, result))
            QFile::remove(source);
    } else {
        ++m_outcome.failures;
        m_outcome.failed << BatchFailure{source, target, result.reason};
        m_rows->markFailed(row, result.reason);
    }
    emit fileFinished(source, target, result);
    tick();
}

void BatchConversion::queueFinished(bool stopped)
{
    m_outcome.stopped = stopped;
    m_ticker->stop();
    tick();
    // Files never reached by the run keep their rows, in list order.
    for (int i = 0; i < m_queue->count(); ++i) {
        if (!m_tried[size_t(i)])
            m_outcome.notReached << m_queue->request(i).source;
    }
    // "No to all" holds for one batch; a later import or export asks again.
    m_converter.OverwriteNone = false;
    m_queue->deleteLater();
    m_queue = nullptr;
    m_rows = nullptr;
    m_pool = nullptr;
    emit finished(m_outcome);
}
