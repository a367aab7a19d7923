// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class TFrmMain;

/// The batch converter window.
class TFrmConvert : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmConvert(TFrmMain *main);

    /// Updates the target-folder history: path moves to the top (or the end) when it is an
    /// existing folder, and drops out when it is not; at most 20 folders are kept.
    void AddTargetFolder(const QString &path, bool top);

    QTreeWidget *LisFiles = nullptr;
    QLabel *LblFiles = nullptr;
    QPushButton *BtnAdd = nullptr;
    QPushButton *BtnRemove = nullptr;
    QPushButton *BtnRemoveAll = nullptr;
    QPushButton *BtnUp = nullptr;
    QPushButton *BtnDown = nullptr;
    QCheckBox *ChbDeleteSource = nullptr;
    QCheckBox *ChbConverter = nullptr;
    QLabel *LblTargetFormat = nullptr;
    QComboBox *CbbTargetFormat = nullptr;
    QCheckBox *ChbFilePool = nullptr;
    QPushButton *BtnFilenamePool = nullptr;
    QLabel *LblFileName = nullptr;
    QLineEdit *EdtFileName = nullptr;
    QLabel *LblDigits = nullptr;
    QLineEdit *EdtDigits = nullptr;
    QLabel *LblReplace = nullptr;
    QLabel *LblTargetDir = nullptr;
    QComboBox *CbbTargetDir = nullptr;
    QPushButton *BtnTarget = nullptr;
    QLabel *LblID3Tags = nullptr;
    QLabel *LblBitrate = nullptr;
    QComboBox *CbbBitrate = nullptr;
    QLabel *LblArtist = nullptr;
    QLineEdit *EdtArtist = nullptr;
    QLabel *LblAlbum = nullptr;
    QLineEdit *EdtAlbum = nullptr;
    QLabel *LblYear = nullptr;
    QLineEdit *EdtYear = nullptr;
    QCheckBox *ChkAutoClose = nullptr;
    QPushButton *BtnOK = nullptr;
    QPushButton *BtnConvert = nullptr;
    QPushButton *BtnExit = nullptr;

public slots:
    void BtnExitClick();

protected:
    void done(int result) override;

private:
    TFrmMain *m_main;
};
