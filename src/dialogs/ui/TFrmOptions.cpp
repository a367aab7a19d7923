// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "dialogs/ui/TFrmOptions.h"

#include "dialogs/ProjectFolder.h"
#include "files/FileTools.h"
#include "files/TypeLists.h"
#include "presentation/ui/AppContext.h"
#include "presentation/ui/Desktop.h"
#include "presentation/ui/Named.h"
#include "storage/AppFolders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

TFrmOptions::TFrmOptions(AppContext &context)
    : QDialog(context.mainWindow())
    , m_context(context)
{
    setObjectName(QStringLiteral("TFrmOptions"));
    setWindowTitle(QStringLiteral("Options"));
    setModal(true);

    auto *grid = new QGridLayout;
    int row = 0;
    LblProjectDir = Named<QLabel>(this, "LblProjectDir");
    LblProjectDir->setText(QStringLiteral("Project folder"));
    EdtProjectDir = Named<QLineEdit>(this, "EdtProjectDir");
    BtnSelect = Named<QPushButton>(this, "BtnSelect");
    BtnSelect->setText(QStringLiteral("Select"));
    BtnOpenFolder = Named<QPushButton>(this, "BtnOpenFolder");
    BtnOpenFolder->setText(QStringLiteral("..."));
    grid->addWidget(LblProjectDir, row++, 0, 1, 3);
    grid->addWidget(EdtProjectDir, row, 0);
    grid->addWidget(BtnSelect, row, 1);
    grid->addWidget(BtnOpenFolder, row++, 2);

    LblSuffix = Named<QLabel>(this, "LblSuffix");
    LblSuffix->setText(QStringLiteral("Prefix for automatically created files"));
    EdtSuffix = Named<QLineEdit>(this, "EdtSuffix");
    EdtSuffix->setText(QStringLiteral("Audio_"));
    grid->addWidget(LblSuffix, row++, 0, 1, 3);
    grid->addWidget(EdtSuffix, row++, 0, 1, 3);

    auto check = [&](QCheckBox *&box, const char *name, const QString &caption, bool ticked) {
        box = Named<QCheckBox>(this, name);
        box->setText(caption);
        box->setChecked(ticked);
        grid->addWidget(box, row++, 0, 1, 3);
    };
    check(ChbMilliseconds, "ChbMilliseconds", QStringLiteral("View time in milliseconds"), false);
    check(ChkLaunchConverter, "ChkLaunchConverter", QStringLiteral("Launch converter on startup"), false);
    check(ChbPlaybackLoop, "ChbPlaybackLoop", QStringLiteral("Always loop playback"), false);
    check(ChkDeleteTempFiles, "ChkDeleteTempFiles", QStringLiteral("Delete temporary files on close"), false);
    check(ChbAutoClose, "ChbAutoClose",
          QStringLiteral("Close files automatically while using \"Record Next\""), true);
    check(ChbAutoMP3, "ChbAutoMP3", QStringLiteral("Create MP3s while using \"Record Next\""), false);
    check(ChbUseFilePool, "ChbUseFilePool", QStringLiteral("Use the filename pool"), true);

    ChbRecordLimit = Named<QCheckBox>(this, "ChbRecordLimit");
    ChbRecordLimit->setText(QStringLiteral("Limit recording to"));
    EdtRecordLimit = Named<QLineEdit>(this, "EdtRecordLimit");
    EdtRecordLimit->setText(QStringLiteral("3000"));
    LblSeconds = Named<QLabel>(this, "LblSeconds");
    LblSeconds->setText(QStringLiteral("seconds"));
    grid->addWidget(ChbRecordLimit, row, 0);
    grid->addWidget(EdtRecordLimit, row, 1);
    grid->addWidget(LblSeconds, row++, 2);
    check(ChbAutoNext, "ChbAutoNext", QStringLiteral("Record next file after limit"), false);

    LblTheme = Named<QLabel>(this, "LblTheme");
    LblTheme->setText(QStringLiteral("Display theme"));
    CbbTheme = Named<QComboBox>(this, "CbbTheme");
    CbbTheme->setEditable(true);
    CbbTheme->setEditText(QStringLiteral("StyleStandard.wvthm"));
    BtnCustBackground = Named<QPushButton>(this, "BtnCustBackground");
    BtnCustBackground->setText(QStringLiteral("..."));
    BtnCustBackgroundReset = Named<QPushButton>(this, "BtnCustBackgroundReset");
    BtnCustBackgroundReset->setText(QStringLiteral("X"));
    grid->addWidget(LblTheme, row++, 0, 1, 3);
    grid->addWidget(CbbTheme, row, 0);
    grid->addWidget(BtnCustBackground, row, 1);
    grid->addWidget(BtnCustBackgroundReset, row++, 2);

    LblFont = Named<QLabel>(this, "LblFont");
    LblFont->setText(QStringLiteral("Font"));
    BtnFont = Named<QPushButton>(this, "BtnFont");
    BtnFontReset = Named<QPushButton>(this, "BtnFontReset");
    BtnFontReset->setText(QStringLiteral("X"));
    grid->addWidget(LblFont, row++, 0, 1, 3);
    grid->addWidget(BtnFont, row, 0, 1, 2);
    grid->addWidget(BtnFontReset, row++, 2);

    LblBitrate = Named<QLabel>(this, "LblBitrate");
    LblBitrate->setText(QStringLiteral("MP3 bitrate"));
    CbbBitrate = Named<QComboBox>(this, "CbbBitrate");
    CbbBitrate->setEditable(true);
    CbbBitrate->addItems(BitrateItems());
    CbbBitrate->lineEdit()->setMaxLength(4);
    CbbBitrate->setEditText(QStringLiteral("192"));
    grid->addWidget(LblBitrate, row, 0);
    grid->addWidget(CbbBitrate, row++, 1, 1, 2);

    auto edit = [&](QLabel *&label, QLineEdit *&field, const char *labelName, const char *editName,
                    const QString &caption) {
        label = Named<QLabel>(this, labelName);
        label->setText(caption);
        field = Named<QLineEdit>(this, editName);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row++, 1, 1, 2);
    };
    edit(LblArtist, EdtArtist, "LblArtist", "EdtArtist", QStringLiteral("Artist"));
    edit(LblAlbum, EdtAlbum, "LblAlbum", "EdtAlbum", QStringLiteral("Album"));
    edit(LblYear, EdtYear, "LblYear", "EdtYear", QStringLiteral("Year"));

    BtnOpenTempFiles = Named<QPushButton>(this, "BtnOpenTempFiles");
    BtnOpenTempFiles->setText(QStringLiteral("..."));
    BtnOK = Named<QPushButton>(this, "BtnOK");
    BtnOK->setText(QStringLiteral("OK"));
    BtnOK->setDefault(true);
    connect(BtnOK, &QPushButton::clicked, this, &TFrmOptions::BtnOKClick);
    connect(BtnSelect, &QPushButton::clicked, this, &TFrmOptions::BtnSelectClick);
    connect(BtnOpenFolder, &QPushButton::clicked, this, &TFrmOptions::BtnOpenFolderClick);
    connect(BtnOpenTempFiles, &QPushButton::clicked, this, &TFrmOptions::BtnOpenTempFilesClick);
    // The field's hint shows the whole path, which may be wider than the field.
    connect(EdtProjectDir, &QLineEdit::textChanged, EdtProjectDir, &QLineEdit::setToolTip);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BtnOpenTempFiles);
    buttons->addStretch();
    buttons->addWidget(BtnOK);

    auto *layout = new QVBoxLayout(this);
    // A fixed size, but the one its texts need in the language and font in use.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    UpdateBackgroundHint();
}

void TFrmOptions::showEvent(QShowEvent *event)
{
    m_kept = m_context.ApplySection(this, QStringLiteral("FrmOpt"));
    UpdateBackgroundHint();
    CbbTheme->lineEdit()->deselect();
    CbbBitrate->lineEdit()->deselect();
    QDialog::showEvent(event);
}

void TFrmOptions::UpdateBackgroundHint()
{
    const QString path = m_context.customBackground();
    const QString key = QStringLiteral("FrmOpt.BtnCustBackground");
    QString hint = m_context.LookupText(key, EnglishText(key));
    if (!path.isEmpty())
        hint += QStringLiteral(": ") + path;
    BtnCustBackground->setToolTip(hint);
}

void TFrmOptions::BtnSelectClick()
{
    const QString current = EdtProjectDir->text();
    const QString start = QDir::isAbsolutePath(current) && FolderExists(current) ? current : QString();
    const QString chosen = QFileDialog::getExistingDirectory(this, QString(), start, QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty())
        return;
    const QString folder = ChosenProjectFolder(chosen);
    EdtProjectDir->clear();
    EdtProjectDir->setText(folder);
    EdtProjectDir->setToolTip(folder);
}

void TFrmOptions::BtnOpenFolderClick()
{
    // Only a folder from the root: a relative one would be looked for wherever the program runs.
    const QString folder = EdtProjectDir->text();
    if (QDir::isAbsolutePath(folder) && FolderExists(folder))
        m_context.desktop().openUrl(QUrl::fromLocalFile(folder));
}

void TFrmOptions::BtnOpenTempFilesClick()
{
    const QString folder = m_context.folders().tempFolder();
    if (FolderExists(folder))
        m_context.desktop().openUrl(QUrl::fromLocalFile(folder));
}

void TFrmOptions::BtnOKClick()
{
    const ProjectFolderCheck check = CheckProjectFolder(EdtProjectDir->text());
    if (check != ProjectFolderCheck::Usable) {
        // What is wrong beyond a missing folder is said below the question.
        QString reason = ProjectFolderProblem(check);
        if (!reason.isEmpty())
            reason = EdtProjectDir->text() + QStringLiteral("\n") + reason;
        const int answer = m_context.ShowMessageDialog(keptText("FrmOpt.m_aMDirWarning"), DialogKind::Confirmation,
                                                       DialogButton::Yes | DialogButton::No | DialogButton::Cancel,
                                                       reason);
        if (answer == DialogAnswer::Yes)
            BtnSelectClick();
        else if (answer != DialogAnswer::No)
            return;
    }
    accept();
}

QString TFrmOptions::keptText(const char *key) const
{
    const QString k = QLatin1String(key);
    return m_kept.value(k, EnglishText(k));
}

QString TFrmOptions::projectDir() const { return EdtProjectDir->text(); }
QString TFrmOptions::autoSuffix() const { return EdtSuffix->text(); }
bool TFrmOptions::autoClose() const { return ChbAutoClose->isChecked(); }
bool TFrmOptions::autoMP3() const { return ChbAutoMP3->isChecked(); }
bool TFrmOptions::useMilliseconds() const { return ChbMilliseconds->isChecked(); }
QString TFrmOptions::displayTheme() const { return CbbTheme->currentText(); }
bool TFrmOptions::recordLimit() const { return ChbRecordLimit->isChecked(); }
QString TFrmOptions::recordTime() const { return EdtRecordLimit->text(); }
bool TFrmOptions::autoNext() const { return ChbAutoNext->isChecked(); }
bool TFrmOptions::useFilePool() const { return ChbUseFilePool->isChecked(); }
QString TFrmOptions::mp3Bitrate() const { return CbbBitrate->currentText(); }
bool TFrmOptions::autoPlayback() const { return ChbPlaybackLoop->isChecked(); }
bool TFrmOptions::deleteTempFiles() const { return ChkDeleteTempFiles->isChecked(); }
QString TFrmOptions::id3Artist() const { return EdtArtist->text(); }
QString TFrmOptions::id3Album() const { return EdtAlbum->text(); }
QString TFrmOptions::id3Year() const { return EdtYear->text(); }
bool TFrmOptions::launchConverter() const { return ChkLaunchConverter->isChecked(); }
