// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class TFrmMain;

/// The status window of a conversion.
class TFrmProgress : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmProgress(TFrmMain *main);

    QLabel *LblFile = nullptr;
    QLabel *LblDest = nullptr;
    QProgressBar *PrbStatus = nullptr;
    QPushButton *BtnStop = nullptr;
    QLabel *LblTime = nullptr;

    bool StopRequested = false;

public slots:
    void BtnStopClick();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    TFrmMain *m_main;
};
