// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class TFrmMain;

/// The filename pool: names, one per line, taken from the top by "Record next" and the converter.
class TFrmFilePool : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmFilePool(TFrmMain *main);

    QPlainTextEdit *MemPool = nullptr;
    QPushButton *BtnOK = nullptr;
    QPushButton *BtnClear = nullptr;

public slots:
    void BtnClearClick();

private:
    TFrmMain *m_main;
};
