// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class ToolRunner;

/// The answers to "The file '%s' does already exist. Overwrite it?".
enum class OverwriteAnswer { Yes, No, YesToAll, Cancel, NoToAll };

/// Why a conversion failed; None for success.
enum class ConvertFailure {
    None,
    SourceMissing,    ///< no such source file
    SourceEmpty,      ///< the source file holds no bytes
    SameType,         ///< source and target have the same extension
    CopyFailed,       ///< the source could not be copied into the temporary folder
    SourceUnreadable, ///< the source is no sound that can be read; no tool ran
    TargetExists,     ///< the overwrite question was answered No (or No to all)
    Cancelled,        ///< the overwrite question was answered Cancel (or closed)
    ToolFailed,       ///< a tool could not start, crashed, exited with an error or wrote nothing
    ResultInvalid,    ///< a tool's output is no complete sound of its type as long as the source
    Stopped,          ///< a stop was asked for while a tool ran
    TargetNotWritten, ///< the result could not be written to the target
    Refused,          ///< the batch refused the row's target before converting (BatchConversion)
    NotStarted,       ///< a stop or Cancel came before the conversion's tools could begin; it
                      ///< did nothing and counts as a file the run never reached
};

/// The result of one ConvertFile call.
struct ConvertResult
{
    ConvertFailure failure = ConvertFailure::None;
    /// Short English text of the failure, for the command line and the converter's list; a
    /// failure for want of space says "not enough disk space".
    QString reason;
    qint64 targetSize = -1;  ///< bytes of the target written, checked against the tool's output
    /// What the source was when it was copied (FileIdentity): a source that changed since
    /// holds something the result does not, and is never deleted for it.
    QByteArray sourceIdentity;
    bool ok() const { return failure == ConvertFailure::None; }
};

/// The device, inode, size and modification time of the file at path, as one byte string;
/// empty when there is none. Two equal identities mean the file was not written in between.
QByteArray FileIdentity(const QString &path);

/// Converts single files with the external tools in the program folder's bin/, working on
/// copies in the temporary folder; the converter window, import, export and the command line
/// all convert through one of these. It holds what the conversions of one user share: the
/// folders, the overwrite question and OverwriteAll, the clock, the stop flag and the tool
/// runner whose signals the status window follows. Each conversion is a ConversionJob;
/// ConvertFile runs one and waits for it. Lives in the user-interface thread.
class FileConverter : public QObject
{
    Q_OBJECT

public:
    /// binFolder holds lame, ffmpeg, oggenc and oggdec; tempFolder is where the copies and the
    /// tools' outputs go and where the tools run. Both end in "/".
    FileConverter(const QString &binFolder, const QString &tempFolder, QObject *parent = nullptr);
    ~FileConverter() override;

    QString binFolder() const { return m_binFolder; }
    /// The checker of the types libsndfile cannot read: bin/ffprobe.
    QString ffprobePath() const { return m_binFolder + QStringLiteral("ffprobe"); }
    QString tempFolder() const { return m_tempFolder; }
    void setFolders(const QString &binFolder, const QString &tempFolder);

    /// Asked before an existing target is replaced, with the target path, unless OverwriteAll
    /// is set. Without a question every existing target is answered No.
    void setOverwriteQuestion(std::function<OverwriteAnswer(const QString &target)> question);

    /// Converts source into target (full paths, the target with its extension) by the
    /// conversion table: the source is copied into the temporary folder and must be readable
    /// sound before any tool runs; one or two tools run on the copy, and the result replaces
    /// target only once it is verified, so a failure leaves an existing target as it was.
    /// restart sets RunStartTime to now. Tags may be empty; bitrate is in kbit/s; show is
    /// passed to every tool run. Success needs each tool to end with exit code 0 and to write
    /// an output that CheckAudioFile reads as the stage's type (WAV for a first stage) with the
    /// source's length within LengthTolerance, on a disk that did not run full, and the target
    /// to end up with the output's size. Reports only through the result. Waits for the
    /// conversion (a ConversionJob) with the event loop running: for a single import or export.
    ConvertResult ConvertFile(const QString &source, const QString &target, bool restart,
                              const QString &artist, const QString &year, const QString &album,
                              const QString &title, int bitrate, bool show);

    ToolRunner &runner() { return *m_runner; }

    /// The stop flag of the tool runner (see ToolRunner::StopRequested).
    bool stopRequested() const;
    void setStopRequested(bool stop);
    /// Sets the stop flag, ends the running tools at once and ends every running conversion
    /// with ConvertFailure::Stopped (stopAsked()).
    void requestStop();
    /// Sets the stop flag without ending anything: Cancel in the overwrite question, which
    /// lets the conversions under way finish and begins no more.
    void cancelRun();
    /// How often requestStop() or cancelRun() was called: a run that notes it at its start
    /// sees every stop since, even when a tool that started afterwards cleared the flag.
    int haltCount() const { return m_haltCount; }

    /// "Yes to all" was answered; cleared at the start of every batch and nowhere else.
    bool OverwriteAll = false;
    /// "No to all" was answered: every existing target of the batch is kept without asking.
    /// Cleared at the start of every batch, and, unlike OverwriteAll, at its end.
    bool OverwriteNone = false;
    /// Seconds since the epoch when the running batch, import or export began.
    qint64 RunStartTime = 0;
    /// Sets RunStartTime to now.
    void restartClock();
    /// The time since RunStartTime as "%02d:%02d:%02d" (hours, minutes, seconds).
    QString ElapsedText() const;
    /// seconds as "%02d:%02d:%02d": 3725 gives "01:02:05".
    static QString ElapsedText(qint64 seconds);

signals:
    /// Every 100 ms while a tool runs: the elapsed time since RunStartTime.
    void elapsedTimeChanged(const QString &text);
    /// requestStop() was called.
    void stopAsked();

private:
    friend class ConversionJob;

    QString m_binFolder;
    QString m_tempFolder;
    ToolRunner *m_runner = nullptr;
    std::function<OverwriteAnswer(const QString &)> m_question;
    int m_stopCount = 0;
    /// How often a conversion found the temporary folder's disk full: with several at once,
    /// the one that failed first frees its space before the others end and look.
    int m_tempFullCount = 0;
    int m_haltCount = 0;
};
