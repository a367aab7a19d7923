// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include "presentation/InterfaceTexts.h"
#include "storage/OptionsView.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class AppContext;

/// The options window. Its controls are the program's running configuration, which the rest
/// of the program reads through its OptionsView.
class TFrmOptions : public QDialog, public OptionsView
{
    Q_OBJECT

public:
    explicit TFrmOptions(AppContext &context);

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

    /// Names the custom background in use in the background button's hint.
    void UpdateBackgroundHint();

public slots:
    /// Chooses the project folder in the folder browser.
    void BtnSelectClick();
    void BtnOpenFolderClick();
    void BtnOpenTempFilesClick();
    /// Asks about a project folder that new recordings cannot go to, then closes with OK.
    void BtnOKClick();

public:

    QString projectDir() const override;
    QString autoSuffix() const override;
    bool autoClose() const override;
    bool autoMP3() const override;
    bool useMilliseconds() const override;
    QString displayTheme() const override;
    bool recordLimit() const override;
    QString recordTime() const override;
    bool autoNext() const override;
    bool useFilePool() const override;
    QString mp3Bitrate() const override;
    bool autoPlayback() const override;
    bool deleteTempFiles() const override;
    QString id3Artist() const override;
    QString id3Album() const override;
    QString id3Year() const override;
    bool launchConverter() const override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    /// A text the window keeps, in the language in use.
    QString keptText(const char *key) const;

    AppContext &m_context;
    KeptTexts m_kept;
};
