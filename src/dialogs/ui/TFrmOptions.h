// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include "presentation/InterfaceTexts.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TFrmMain;

/// The options window. Its controls are the program's running configuration.
class TFrmOptions : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmOptions(TFrmMain *main);

    QCheckBox *ChbMilliseconds = nullptr;
    QCheckBox *ChkLaunchConverter = nullptr;
    QLabel *LblTheme = nullptr;
    QComboBox *CbbTheme = nullptr;
    QCheckBox *ChbPlaybackLoop = nullptr;
    QCheckBox *ChkDeleteTempFiles = nullptr;
    QCheckBox *ChbRecordLimit = nullptr;
    QLineEdit *EdtRecordLimit = nullptr;
    QLabel *LblSeconds = nullptr;
    QCheckBox *ChbAutoNext = nullptr;
    QLabel *LblProjectDir = nullptr;
    QLineEdit *EdtProjectDir = nullptr;
    QPushButton *BtnSelect = nullptr;
    QPushButton *BtnOpenFolder = nullptr;
    QPushButton *BtnOpenTempFiles = nullptr;
    QLabel *LblSuffix = nullptr;
    QLineEdit *EdtSuffix = nullptr;
    QCheckBox *ChbAutoClose = nullptr;
    QCheckBox *ChbAutoMP3 = nullptr;
    QCheckBox *ChbUseFilePool = nullptr;
    QLabel *LblBitrate = nullptr;
    QComboBox *CbbBitrate = nullptr;
    QLabel *LblArtist = nullptr;
    QLineEdit *EdtArtist = nullptr;
    QLabel *LblAlbum = nullptr;
    QLineEdit *EdtAlbum = nullptr;
    QLabel *LblYear = nullptr;
    QLineEdit *EdtYear = nullptr;
    QLabel *LblFont = nullptr;
    QPushButton *BtnFont = nullptr;
    QPushButton *BtnFontReset = nullptr;
    QPushButton *BtnCustBackground = nullptr;
    QPushButton *BtnCustBackgroundReset = nullptr;
    QPushButton *BtnOK = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    TFrmMain *m_main;
    KeptTexts m_kept;
};
