// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include "converter/ui/ConversionStatus.h"

#include <QDialog>
#include <QPointer>

class FileConverter;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class AppContext;

/// The status window of a conversion: which file goes where, the run's progress, the elapsed
/// time and a Stop button. It only displays a FileConverter, whose tool runner holds the stop
/// flag; a tool here has no window of its own, so its output is shown in a text area when the
/// caller asks to see the tool. The converter window reaches it as a ConversionStatus.
class TFrmProgress : public QDialog, public ConversionStatus
{
    Q_OBJECT

public:
    explicit TFrmProgress(AppContext &context);

    /// Displays converter from now on: its elapsed time every 100 ms, the output of its tools
    /// when they are to be shown, and the window itself above owner once a tool takes longer
    /// than its first 100 ms. Stop and the close box stop converter's tool.
    void Follow(FileConverter *converter, QWidget *owner) override;
    /// Shows the window above owner (the converter during a batch, the main window otherwise),
    /// usable while owner waits in a modal loop.
    void ShowOver(QWidget *owner);
    /// The progress bar's maximum becomes count, its position 0.
    void BeginRun(int count) override;
    /// LblFile shows source, LblDest "=> " and target, the bar position; the window comes up
    /// above owner.
    void ShowFile(const QString &source, const QString &target, int position, QWidget *owner) override;
    /// LblCount shows "n of N" and the share of files done, LblTime the run's time so far
    /// (which moves however short the files are), LblLeft the time left once it is known.
    void ShowProgress(const RunProgress &progress) override;
    /// Closes the window at the end of a run (which sets the stop flag, as any closing does)
    /// and gives it back to the main window, so it never outlives the window it was shown over.
    void CloseRun() override;
    /// The stop flag of the followed converter: Stop, the close box, Cancel in the overwrite
    /// question.
    bool StopRequested() const;

    QLabel *LblFile = nullptr;
    QLabel *LblDest = nullptr;
    QProgressBar *PrbStatus = nullptr;
    QPushButton *BtnStop = nullptr;
    QLabel *LblTime = nullptr;
    /// "n of N" of a batch.
    QLabel *LblCount = nullptr;
    /// The time left of a batch.
    QLabel *LblLeft = nullptr;

    // Texts kept for the code, looked up each time the window is shown.
    QString m_aMCount;
    QString m_aMTimeLeft;
    /// The running tool's output, shown only with "Show converter".
    QPlainTextEdit *MemOutput = nullptr;

public slots:
    void BtnStopClick();

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void FormShow();
    void FormClose();
    void toolStarted(bool show);
    void appendOutput(const QString &text);

    AppContext &m_context;
    QPointer<FileConverter> m_converter;
    QPointer<QWidget> m_owner;
    /// A batch drives the clock; a single import or export leaves it to the tools' ticks.
    bool m_inRun = false;
};
