// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "converter/BatchConversion.h"

#include "converter/NamePool.h"
#include "files/TypeLists.h"
#include "files/FileTools.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMultiHash>
#include <QSet>

namespace {
QString joined(const QString &folder, const QString &name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// The source goes only when its target holds the complete result: the converter checked the
// result's sound and the size it wrote, and the file must still be there with that size, and
// not be the source.
bool targetComplete(const QString &source, const QString &target, const ConvertResult &result)
{
    const QFileInfo written(target);
    if (!result.ok() || !written.isFile() || written.size() != result.targetSize
        || result.targetSize <= 0)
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

BatchConversion::BatchConversion(FileConverter &converter, QObject *parent)
    : QObject(parent)
    , m_converter(converter)
{
}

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

BatchOutcome BatchConversion::Run(BatchRows &rows, const BatchSettings &settings, NamePool *pool)
{
    BatchOutcome outcome;
    m_converter.OverwriteAll = false;
    m_converter.setStopRequested(false);
    if (rows.count() == 0) {
        outcome.start = BatchOutcome::Start::NoFiles;
        return outcome;
    }
    if (!settings.targetFolder.isEmpty() && !FolderExists(settings.targetFolder)) {
        outcome.start = BatchOutcome::Start::InvalidTargetFolder;
        return outcome;
    }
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

    int position = 0;
    for (int i = 0; i < rows.count(); ++i) {
        // Rows are tried in list order and only the tried one may leave the list, so the row
        // at i is the plan's next one.
        const PlannedTarget &planned = plan.at(position);
        const QString source = rows.source(i);
        const QString target = planned.target;
        TakePoolName(pool, settings.usePool);
        emit fileStarted(source, target, ++position);
        QCoreApplication::processEvents();

        ConvertResult result;
        if (planned.refusal.isEmpty()) {
            result = m_converter.ConvertFile(source, target, false, settings.artist, settings.year,
                                             settings.album, NameWithoutExtension(target),
                                             settings.bitrate, settings.show);
        } else {
            result.failure = ConvertFailure::Refused;
            result.reason = planned.refusal;
        }
        if (result.ok()) {
            rows.remove(i);
            --i;
            ++outcome.converted;
            if (settings.deleteSources && targetComplete(source, target, result))
                QFile::remove(source);
        } else {
            ++outcome.failures;
            rows.markFailed(i, result.reason);
        }
        emit fileFinished(source, target, result);

        QCoreApplication::processEvents();
        if (m_converter.stopRequested()) {
            outcome.stopped = i + 1 < rows.count();
            break;
        }
    }
    return outcome;
}
