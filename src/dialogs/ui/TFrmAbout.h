// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class AppContext;

/// The about box.
class TFrmAbout : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmAbout(AppContext &context);

    QLabel *LblApplicationName = nullptr;
    QLabel *LblVersion = nullptr;
    QLabel *LblComment = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    AppContext &m_context;
};
