// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "converter/ui/TFrmProgress.h"

#include "shell/ui/Named.h"
#include "shell/ui/TFrmMain.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TFrmProgress::TFrmProgress(TFrmMain *main)
    : QDialog(main)
    , m_main(main)
{
    setObjectName(QStringLiteral("TFrmProgress"));
    setWindowTitle(QStringLiteral("Status"));
    LblFile = Named<QLabel>(this, "LblFile");
    LblDest = Named<QLabel>(this, "LblDest");
    PrbStatus = Named<QProgressBar>(this, "PrbStatus");
    PrbStatus->setMinimum(0);
    PrbStatus->setTextVisible(false);
    PrbStatus->setFixedWidth(505);
    BtnStop = Named<QPushButton>(this, "BtnStop");
    BtnStop->setText(QStringLiteral("Stop"));
    LblTime = Named<QLabel>(this, "LblTime");
    LblTime->setText(QStringLiteral("00:00"));
    LblTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(BtnStop);
    row->addStretch();
    row->addWidget(LblTime);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LblFile);
    layout->addWidget(LblDest);
    layout->addWidget(PrbStatus);
    layout->addLayout(row);
    resize(520, 109);

    connect(BtnStop, &QPushButton::clicked, this, &TFrmProgress::BtnStopClick);
}

void TFrmProgress::BtnStopClick()
{
    StopRequested = true;
}

void TFrmProgress::closeEvent(QCloseEvent *event)
{
    StopRequested = true;
    QDialog::closeEvent(event);
}
