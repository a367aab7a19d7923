// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include "converter/AudioCheck.h"
#include "converter/ConversionTable.h"
#include "converter/FileConverter.h"

#include <QObject>
#include <QPointer>
#include <QString>

class ToolJob;
struct FileResult;

/// What one conversion is to do: ConvertFile's arguments.
struct ConversionRequest
{
    QString source;   ///< full path
    QString target;   ///< full path with the result's extension
    bool restart = false;
    QString artist, year, album, title;
    int bitrate = 0;  ///< kbit/s
    bool show = false;
    /// The source is deleted once the result is in place, so the result must be on the disk
    /// before that.
    bool sourceGoes = false;
};

/// One file converted as FileConverter::ConvertFile describes, without waiting: the copy into
/// the temporary folder, the checks, the overwrite question and the final replacement of the
/// target happen in turn, and the tools run as jobs of the converter's runner, so the event
/// loop runs between the steps. The replacement (SafeFile::Move: the result flushed to the
/// disk, renamed or copied over the target, the folder flushed) runs on a worker thread, so
/// that neither the window nor the next file's tools wait for the disk. Reports once, by
/// finished(), always from the event loop. A stop asked of the converter while the job's tools
/// or checks run ends it with ConvertFailure::Stopped, at once; a verified result is put in
/// place all the same. Lives in the user-interface thread; the converter must outlive it.
class ConversionJob : public QObject
{
    Q_OBJECT

public:
    ConversionJob(FileConverter &converter, const ConversionRequest &request, QObject *parent = nullptr);
    /// A job destroyed while a tool runs ends the tool.
    ~ConversionJob() override;

    /// A gated job stops where it would ask the overwrite question (before any tool runs),
    /// says atGate() and waits for passGate() or abandon(): a queue running several jobs at
    /// once lets them pass in their order, so that questions and their answers (Yes to all,
    /// No to all, Cancel) come as they would one file after the other. Set before start().
    void setGated(bool gated) { m_gated = gated; m_gatePassed = !gated; }
    /// Goes on past the gate: the overwrite question when the target exists, then the tools.
    /// May be called before the job reaches the gate, which it then passes without waiting.
    void passGate();
    /// Ends a job that has not passed its gate with ConvertFailure::NotStarted.
    void abandon();
    bool isAtGate() const { return m_atGate; }

    void start();
    const ConversionRequest &request() const { return m_request; }
    bool isDone() const { return m_done; }
    const ConvertResult &result() const { return m_result; }
    /// Waits for the result, the event loop running (ConvertFile's wait).
    void waitForFinished();

signals:
    /// The job waits at its gate (see setGated()).
    void atGate();
    /// The last tool has ended; what is left is to check its result and put it in place.
    void toolsDone();
    /// The tools are done and the result checked; what is left is to put it in place.
    void resultVerified();
    void finished(const ConvertResult &result);

private:
    void begin();
    void sourceChecked(const AudioCheck &check);
    void askAndConvert();
    ConvertFailure stopFailure() const;
    void runStage(ToolStep step, const QString &in, const QString &out, const QString &outExt);
    void toolEnded();
    void watchTempSpace();
    bool tempRanFullDuringStage() const;
    void outputChecked(const AudioCheck &check);
    void stageDone(const ConvertResult &stage);
    void replaceTarget();
    void targetReplaced(const FileResult &moved, qint64 expected);
    void probe(const QString &path, void (ConversionJob::*next)(const AudioCheck &));
    bool stoppedMeanwhile() const;
    void stopNow();
    void fail(ConvertFailure why, const QString &reason);
    void finish(const ConvertResult &result);

    FileConverter &m_converter;
    ConversionRequest m_request;
    int m_stopsAtStart = 0;
    bool m_done = false;
    bool m_gated = false;
    bool m_gatePassed = true;
    bool m_atGate = false;
    bool m_gateOpen = false;
    ConvertResult m_result;

    // Working files in the temporary folder, named by the call's stamp.
    QString m_copy, m_intermediate, m_output, m_claim;
    QString m_sourceExt, m_targetExt;
    QByteArray m_sourceIdentity;
    AudioCheck m_sourceCheck;
    ConversionPlan m_plan;
    StepValues m_values;
    bool m_firstStage = false;
    bool m_toolsOver = false;
    int m_tempFullAtStageStart = 0;
    QString m_stageIn, m_stageOut, m_stageExt, m_stageTool;
    QPointer<ToolJob> m_tool;
    QPointer<AudioProbe> m_probe;
};
