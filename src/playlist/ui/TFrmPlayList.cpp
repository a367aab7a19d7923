// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "playlist/ui/TFrmPlayList.h"

#include "presentation/ui/Named.h"
#include "presentation/ui/AppContext.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TFrmPlayList::TFrmPlayList(AppContext &context)
    : QDialog(context.mainWindow())
    , m_context(context)
{
    setObjectName(QStringLiteral("TFrmPlayList"));
    setWindowTitle(QStringLiteral("Playlist"));
    setModal(true);
    resize(520, 360);
    setMinimumSize(400, 150);

    LisPlayList = Named<QTreeWidget>(this, "LisPlayList");
    LisPlayList->setColumnCount(4);
    LisPlayList->setHeaderLabels({QStringLiteral("Filename"), QStringLiteral("Size"),
                                  QStringLiteral("Date"), QStringLiteral("Path")});
    LisPlayList->setColumnHidden(3, true);
    LisPlayList->setRootIsDecorated(false);
    LisPlayList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto button = [this](QPushButton *&b, const char *name, const QString &caption) {
        b = Named<QPushButton>(this, name);
        b->setText(caption);
    };
    button(BtnAdd, "BtnAdd", QStringLiteral("Add"));
    button(BtnRemove, "BtnRemove", QStringLiteral("Remove"));
    button(BtnClear, "BtnClear", QStringLiteral("Clear"));
    button(BtnPlay, "BtnPlay", QStringLiteral("Play"));
    button(BtnStop, "BtnStop", QStringLiteral("Stop"));
    LblFileName = Named<QLabel>(this, "LblFileName");
    LblFileName->setText(QStringLiteral("..."));
    LblPlayPos = Named<QLabel>(this, "LblPlayPos");
    LblPlayPos->setText(QStringLiteral("00:00:00.000"));
    LblPos = Named<QLabel>(this, "LblPos");
    LblPos->setText(QStringLiteral("00:00:00.000"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BtnAdd);
    buttons->addWidget(BtnRemove);
    buttons->addWidget(BtnClear);
    buttons->addStretch();
    buttons->addWidget(LblPlayPos);
    buttons->addWidget(LblPos);
    buttons->addWidget(BtnPlay);
    buttons->addWidget(BtnStop);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LblFileName);
    layout->addWidget(LisPlayList, 1);
    layout->addLayout(buttons);
}

void TFrmPlayList::showEvent(QShowEvent *event)
{
    m_kept = m_context.ApplySection(this, QStringLiteral("FrmPlay"));
    QDialog::showEvent(event);
}
