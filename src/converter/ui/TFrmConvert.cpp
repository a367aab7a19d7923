// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "converter/ui/TFrmConvert.h"

#include "converter/TypeLists.h"
#include "files/FileTools.h"
#include "shell/ui/Named.h"
#include "shell/ui/TFrmMain.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int kHistory = 20;
const QStringList kBitrates = {"32", "40", "48", "56", "64", "80", "96", "112",
                               "128", "160", "192", "224", "256", "320"};
}

TFrmConvert::TFrmConvert(TFrmMain *main)
    : QDialog(main)
    , m_main(main)
{
    setObjectName(QStringLiteral("TFrmConvert"));
    setWindowTitle(QStringLiteral("Pellmore Wavorin - Audio converter"));
    setModal(true);
    resize(700, 500);
    setMinimumSize(700, 500);

    auto button = [this](QPushButton *&b, const char *name, const QString &caption) {
        b = Named<QPushButton>(this, name);
        b->setText(caption);
    };
    auto label = [this](QLabel *&l, const char *name, const QString &caption) {
        l = Named<QLabel>(this, name);
        l->setText(caption);
    };
    auto check = [this](QCheckBox *&c, const char *name, const QString &caption) {
        c = Named<QCheckBox>(this, name);
        c->setText(caption);
    };

    label(LblFiles, "LblFiles", QStringLiteral("Files"));
    LisFiles = Named<QTreeWidget>(this, "LisFiles");
    LisFiles->setColumnCount(3);
    LisFiles->setHeaderLabels({QStringLiteral("Original name"), QStringLiteral("FilePath"),
                               QStringLiteral("Result name")});
    LisFiles->setColumnHidden(1, true);
    LisFiles->setRootIsDecorated(false);
    LisFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    button(BtnAdd, "BtnAdd", QStringLiteral("Add"));
    button(BtnRemove, "BtnRemove", QStringLiteral("Remove"));
    button(BtnRemoveAll, "BtnRemoveAll", QStringLiteral("Clear"));
    button(BtnUp, "BtnUp", QStringLiteral("up"));
    button(BtnDown, "BtnDown", QStringLiteral("down"));
    check(ChbDeleteSource, "ChbDeleteSource", QStringLiteral("Delete sources"));
    check(ChbConverter, "ChbConverter", QStringLiteral("Show converter"));
    label(LblTargetFormat, "LblTargetFormat", QStringLiteral("Target format"));
    CbbTargetFormat = Named<QComboBox>(this, "CbbTargetFormat");
    QStringList types;
    SplitTypeList(types, ConverterTypeList);
    CbbTargetFormat->addItem(QStringLiteral("<MP3-WAV>"));
    CbbTargetFormat->addItem(QStringLiteral("<OGG-WAV>"));
    for (qsizetype i = 1; i < types.size(); ++i)
        CbbTargetFormat->addItem(types.at(i).mid(2));
    CbbTargetFormat->setCurrentIndex(0);
    check(ChbFilePool, "ChbFilePool", QStringLiteral("Use filename pool"));
    button(BtnFilenamePool, "BtnFilenamePool", QStringLiteral("Show filename pool"));
    label(LblFileName, "LblFileName", QStringLiteral("Filename:"));
    EdtFileName = Named<QLineEdit>(this, "EdtFileName");
    label(LblDigits, "LblDigits", QStringLiteral("Digits"));
    EdtDigits = Named<QLineEdit>(this, "EdtDigits");
    EdtDigits->setMaxLength(2);
    EdtDigits->setText(QStringLiteral("2"));
    label(LblReplace, "LblReplace", QStringLiteral("(%c = counter, %f = folder, %n = filename)"));
    label(LblTargetDir, "LblTargetDir", QStringLiteral("Target folder:"));
    CbbTargetDir = Named<QComboBox>(this, "CbbTargetDir");
    CbbTargetDir->setEditable(true);
    CbbTargetDir->setInsertPolicy(QComboBox::NoInsert);
    button(BtnTarget, "BtnTarget", QStringLiteral("Browse"));
    label(LblID3Tags, "LblID3Tags", QStringLiteral("ID3 Tags (MP3/OGG only)"));
    label(LblBitrate, "LblBitrate", QStringLiteral("Bitrate"));
    CbbBitrate = Named<QComboBox>(this, "CbbBitrate");
    CbbBitrate->setEditable(true);
    CbbBitrate->addItems(kBitrates);
    CbbBitrate->lineEdit()->setMaxLength(4);
    CbbBitrate->setEditText(QStringLiteral("192"));
    label(LblArtist, "LblArtist", QStringLiteral("Artist"));
    EdtArtist = Named<QLineEdit>(this, "EdtArtist");
    label(LblAlbum, "LblAlbum", QStringLiteral("Album"));
    EdtAlbum = Named<QLineEdit>(this, "EdtAlbum");
    label(LblYear, "LblYear", QStringLiteral("Year"));
    EdtYear = Named<QLineEdit>(this, "EdtYear");
    check(ChkAutoClose, "ChkAutoClose", QStringLiteral("Close after conversion"));
    button(BtnOK, "BtnOK", QStringLiteral("OK"));
    button(BtnConvert, "BtnConvert", QStringLiteral("Convert files"));
    button(BtnExit, "BtnExit", QStringLiteral("Exit"));

    auto *listButtons = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(BtnAdd), static_cast<QWidget *>(BtnRemove),
                       static_cast<QWidget *>(BtnRemoveAll)})
        listButtons->addWidget(w);
    listButtons->addStretch();
    listButtons->addWidget(BtnUp);
    listButtons->addWidget(BtnDown);

    auto *options = new QGridLayout;
    options->addWidget(LblTargetFormat, 0, 0);
    options->addWidget(CbbTargetFormat, 0, 1);
    options->addWidget(ChbDeleteSource, 0, 2);
    options->addWidget(ChbConverter, 0, 3);
    options->addWidget(ChbFilePool, 1, 2);
    options->addWidget(BtnFilenamePool, 1, 3);
    options->addWidget(LblFileName, 2, 0);
    options->addWidget(EdtFileName, 2, 1);
    options->addWidget(LblDigits, 2, 2);
    options->addWidget(EdtDigits, 2, 3);
    options->addWidget(LblReplace, 3, 0, 1, 4);
    options->addWidget(LblTargetDir, 4, 0);
    options->addWidget(CbbTargetDir, 4, 1, 1, 2);
    options->addWidget(BtnTarget, 4, 3);
    options->addWidget(LblID3Tags, 5, 0, 1, 4);

    auto *tags = new QGridLayout;
    tags->addWidget(LblBitrate, 0, 0);
    tags->addWidget(LblArtist, 0, 1);
    tags->addWidget(LblAlbum, 0, 2);
    tags->addWidget(LblYear, 0, 3);
    tags->addWidget(CbbBitrate, 1, 0);
    tags->addWidget(EdtArtist, 1, 1);
    tags->addWidget(EdtAlbum, 1, 2);
    tags->addWidget(EdtYear, 1, 3);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(ChkAutoClose);
    bottom->addStretch();
    bottom->addWidget(BtnOK);
    bottom->addWidget(BtnConvert);
    bottom->addWidget(BtnExit);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LblFiles);
    layout->addWidget(LisFiles, 1);
    layout->addLayout(listButtons);
    layout->addLayout(options);
    layout->addLayout(tags);
    layout->addLayout(bottom);

    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnExit, &QPushButton::clicked, this, &TFrmConvert::BtnExitClick);
}

void TFrmConvert::AddTargetFolder(const QString &path, bool top)
{
    const int found = CbbTargetDir->findText(path, Qt::MatchExactly | Qt::MatchCaseSensitive);
    const QString text = CbbTargetDir->currentText();
    if (found >= 0)
        CbbTargetDir->removeItem(found);
    if (!FolderExists(path)) {
        CbbTargetDir->setEditText(text);
        return;
    }
    if (CbbTargetDir->count() >= kHistory)
        CbbTargetDir->removeItem(kHistory - 1);
    if (top)
        CbbTargetDir->insertItem(0, path);
    else
        CbbTargetDir->addItem(path);
    if (found >= 0)
        CbbTargetDir->setCurrentIndex(0);
    else
        CbbTargetDir->setEditText(text);
}

void TFrmConvert::BtnExitClick()
{
    const bool endsAnyway = m_main->openConverterFlag();
    accept();
    if (!endsAnyway)
        m_main->MenExitClick();
}

void TFrmConvert::done(int result)
{
    QDialog::done(result);
    // Started to convert only, the program ends with its converter.
    if (m_main->openConverterFlag())
        QTimer::singleShot(0, m_main, &TFrmMain::MenExitClick);
}
