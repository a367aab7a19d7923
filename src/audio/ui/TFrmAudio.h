// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QMdiSubWindow>

class QLabel;
class TFrmMain;

/// One audio document: a child window of the main window with its own file names.
class TFrmAudio : public QMdiSubWindow
{
    Q_OBJECT

public:
    enum Mode { Stopped = 0, Playing = 1, Recording = 2, Paused = 3 };

    explicit TFrmAudio(TFrmMain *main);
    ~TFrmAudio() override;

    /// Asks whether the document may close; false keeps it open.
    bool FormCloseQuery();
    void SetPlayMode(int mode);

    QString DocumentFile;
    QString WorkingFile;
    bool Modified = false;
    bool DeviceOpen = false;
    bool AwaitingSaveNotice = false;
    bool UpdatingPosition = false;
    qint32 RecordedMs = 0;
    int PlayMode = Stopped;

    QWidget *PnlStartPos = nullptr;
    QWidget *PnlEndPos = nullptr;
    QLabel *LblCurrentPos = nullptr;
    QLabel *LblPlayPos = nullptr;
    QLabel *LblTotLength = nullptr;
    QLabel *LblPos = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    TFrmMain *m_main;
};
