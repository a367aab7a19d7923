// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class AppContext;

/// A small modal dialog that asks for one line of text. The caller sets caption, prompt and
/// value, shows it, and reads EdtValue back when the result is Accepted.
class TFrmTextInput : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmTextInput(AppContext &context);

    QWidget *PnlTop = nullptr;
    QLabel *LblValue = nullptr;
    QLineEdit *EdtValue = nullptr;
    QPushButton *BtnOK = nullptr;
    QPushButton *BtnCancel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    AppContext &m_context;
};
