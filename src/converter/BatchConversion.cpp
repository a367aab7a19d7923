// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "converter/BatchConversion.h"

#include "converter/NamePool.h"
#include "files/TypeLists.h"
#include "files/FileTools.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace {
QString joined(const QString &folder, const QString &name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// The source goes only when its target holds the complete result: the converter checked the
// size it wrote, and the file must still be there with that size, and not be the source.
bool targetComplete(const QString &source, const QString &target, const ConvertResult &result)
{
    const QFileInfo written(target);
    if (!result.ok() || !written.isFile() || written.size() != result.targetSize
        || result.targetSize <= 0)
        return false;
    return written.canonicalFilePath() != QFileInfo(source).canonicalFilePath();
}
} // namespace

BatchConversion::BatchConversion(FileConverter &converter, QObject *parent)
    : QObject(parent)
    , m_converter(converter)
{
}

QString BatchConversion::TargetFor(const QString &source, const QString &resultName,
                                   const BatchSettings &settings, NamePool *pool)
{
    QString base = settings.targetFolder.isEmpty()
                       ? PathWithoutExtension(source)
                       : joined(settings.targetFolder, NameWithoutExtension(source));
    const QString poolName = TakePoolName(pool, settings.usePool);
    if (!poolName.isEmpty())
        base = FolderOf(base) + poolName;
    if (settings.patternSet)
        base = FolderOf(base) + PathWithoutExtension(resultName);
    return base + ExtensionOf(resultName).toLower();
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

    int position = 0;
    for (int i = 0; i < rows.count(); ++i) {
        const QString source = rows.source(i);
        const QString target = TargetFor(source, rows.resultName(i), settings, pool);
        emit fileStarted(source, target, ++position);
        QCoreApplication::processEvents();

        const ConvertResult result = m_converter.ConvertFile(
            source, target, false, settings.artist, settings.year, settings.album,
            NameWithoutExtension(target), settings.bitrate, settings.show);
        if (result.ok()) {
            rows.remove(i);
            --i;
            ++outcome.converted;
            if (settings.deleteSources && targetComplete(source, target, result))
                QFile::remove(source);
        } else {
            ++outcome.failures;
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
