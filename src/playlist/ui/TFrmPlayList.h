// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include "presentation/InterfaceTexts.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;
class AppContext;

/// The playlist window: plays a list of WAV and MP3 files one after the other.
class TFrmPlayList : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmPlayList(AppContext &context);

    QTreeWidget *LisPlayList = nullptr;
    QPushButton *BtnAdd = nullptr;
    QPushButton *BtnRemove = nullptr;
    QPushButton *BtnClear = nullptr;
    QPushButton *BtnPlay = nullptr;
    QPushButton *BtnStop = nullptr;
    QLabel *LblFileName = nullptr;
    QLabel *LblPlayPos = nullptr;
    QLabel *LblPos = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    AppContext &m_context;
    KeptTexts m_kept;
};
