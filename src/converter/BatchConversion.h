// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include "converter/FileConverter.h"
#include "converter/RunProgress.h"

#include <QObject>
#include <QString>

#include <vector>

class ConversionQueue;
class NamePool;
class QTimer;

/// The number of conversions a batch runs at once by default: one per processor core.
int DefaultParallelConversions();
/// The settings file's key of "Parallel conversions", written after the described entries.
inline constexpr char kParallelKey[] = "ConvParallel";
/// The highest number of conversions at once the window and the command line take.
inline constexpr int kMaxParallelConversions = 64;
/// A stored or typed number of conversions at once: values from 1 to
/// kMaxParallelConversions stand, anything else (0, negative, too large) means the default.
int ParallelConversions(int value);

/// The rows of a batch as the run sees them; the converter window's list implements it.
class BatchRows
{
public:
    virtual ~BatchRows() = default;
    virtual int count() const = 0;
    /// The source's full path (the row's first sub-item).
    virtual QString source(int row) const = 0;
    /// The result name the list shows (the row's second sub-item), with its extension.
    virtual QString resultName(int row) const = 0;
    /// A converted row leaves the list.
    virtual void remove(int row) = 0;
    /// A row that failed stays, and is told why (the converter window shows it).
    virtual void markFailed(int row, const QString &reason)
    {
        Q_UNUSED(row);
        Q_UNUSED(reason);
    }
};

/// The settings of a batch, read from the converter window's controls when it starts.
struct BatchSettings
{
    QString targetFolder;        ///< CbbTargetDir's text; empty: each result beside its source
    bool patternSet = false;     ///< EdtFileName is not empty: the list's names are used
    bool usePool = false;        ///< ChbFilePool
    QString artist, year, album; ///< EdtArtist, EdtYear, EdtAlbum
    int bitrate = 192;           ///< CbbBitrate read with BitrateFromText
    bool show = false;           ///< ChbConverter
    bool deleteSources = false;  ///< ChbDeleteSource
    /// Conversions at once, at least 1; the window's "Parallel conversions" and --jobs, which
    /// default to DefaultParallelConversions().
    int parallel = 1;
};

/// A row's target as a batch works it out before it starts.
struct PlannedTarget
{
    QString target;  ///< full path with the result's extension
    QString refusal; ///< why this run will not write it; empty when it may
};

/// One file of a batch that failed, and why.
struct BatchFailure
{
    QString source;
    QString target;
    QString reason;
};

/// How a batch ended.
struct BatchOutcome
{
    enum class Start { Ran, NoFiles, InvalidTargetFolder };
    Start start = Start::Ran;
    int converted = 0;
    int failures = 0;
    bool stopped = false; ///< Stop or Cancel ended the batch before its last row
    /// The files counted in failures, in list order.
    QList<BatchFailure> failed;
    /// Files a stop or Cancel kept from being converted, in list order; they stay in the list
    /// unmarked and are not counted.
    QStringList notReached;
};

/// Converts the rows of a list in list order, settings.parallel of them at once, as a
/// ConversionQueue of a FileConverter, driven by its signals. Targets, counters and pool names
/// are worked out in list order before the run; overwrite questions are asked, pool lines
/// taken, and results reported in list order whatever runs at once. Converted rows leave the
/// list; failed rows stay and are counted. Lives in the user-interface thread; the event loop
/// runs between the files.
class BatchConversion : public QObject
{
    Q_OBJECT

public:
    explicit BatchConversion(FileConverter &converter, QObject *parent = nullptr);
    /// A batch still running ends its tool.
    ~BatchConversion() override;

    /// Starts the batch: clears OverwriteAll and the stop flag; with no rows or a target
    /// folder that does not exist it ends at once (the outcome's start tells which, for the
    /// caller's message). Otherwise RunStartTime is set, every row's target is worked out
    /// (PlanTargets), and every row is converted, or failed when its target is refused, until
    /// the rows are done or a stop is asked for; the stop ends the batch after the files under
    /// way. Each row tried takes the pool's top line when its result is reported, a refused row
    /// too; a row a stop kept from starting takes none. The pool may be null. rows and pool must outlive the run. finished() comes once per call: before
    /// Start returns when the batch cannot begin, otherwise from the event loop. A call while
    /// a batch runs is ignored.
    void Start(BatchRows &rows, const BatchSettings &settings, NamePool *pool);
    bool isRunning() const { return m_queue != nullptr; }

    /// The target path of a row: beside the source or in the target folder, named by
    /// poolName when it is not empty, or by the list's name when a pattern is set, with the
    /// extension of the list's name in lower case.
    static QString TargetFor(const QString &source, const QString &resultName,
                             const BatchSettings &settings, const QString &poolName);

    /// The targets of rows with these sources and list names, in list order, the pool read as
    /// the run will take its lines (PeekPoolNames). A target is refused when its name, from the
    /// pattern or a pool line, leads out of its folder (a ".." part, or a path from the root);
    /// when it is another row's source; or when an earlier row that is not refused writes it.
    /// These are never written by the run, whatever the overwrite answer.
    static QList<PlannedTarget> PlanTargets(const QStringList &sources, const QStringList &resultNames,
                                            const BatchSettings &settings, const NamePool *pool);

signals:
    /// The batch begins with count rows: the progress bar's maximum is count, its position 0.
    void runStarted(int count);
    /// A file is about to be converted; position counts the files tried so far, this one
    /// included. The event loop runs right after this signal.
    void fileStarted(const QString &source, const QString &target, int position);
    /// A file has been tried; a converted row has already left the list. Not sent for a file
    /// that a stop kept from starting.
    void fileFinished(const QString &source, const QString &target, const ConvertResult &result);
    /// Every 100 ms while the batch runs, and after each file begins or ends.
    void progressChanged(const RunProgress &progress);
    /// The batch is over.
    void finished(const BatchOutcome &outcome);

private:
    void conversionStarted(int index);
    void conversionFinished(int index, const ConvertResult &result);
    void queueFinished(bool stopped);
    int rowOf(int index) const;
    void tick();

    FileConverter &m_converter;
    ConversionQueue *m_queue = nullptr;
    BatchRows *m_rows = nullptr;
    NamePool *m_pool = nullptr;
    BatchSettings m_settings;
    BatchOutcome m_outcome;
    std::vector<bool> m_converted;
    std::vector<bool> m_tried;
    RunClock m_clock;
    QTimer *m_ticker = nullptr;
};
