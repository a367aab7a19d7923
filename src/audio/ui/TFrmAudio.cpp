// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "audio/ui/TFrmAudio.h"

#include "shell/ui/Named.h"
#include "shell/ui/TFrmMain.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

TFrmAudio::TFrmAudio(TFrmMain *main)
    : QMdiSubWindow(nullptr)
    , m_main(main)
{
    setObjectName(QStringLiteral("TFrmAudio"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("New"));

    auto *content = new QWidget;
    PnlStartPos = Named<QWidget>(content, "PnlStartPos");
    PnlStartPos->setFixedHeight(38);
    PnlStartPos->hide();
    PnlEndPos = Named<QWidget>(content, "PnlEndPos");
    PnlEndPos->setFixedHeight(40);
    PnlEndPos->hide();
    LblCurrentPos = Named<QLabel>(content, "LblCurrentPos");
    LblCurrentPos->setText(QStringLiteral("Current position:"));
    LblPlayPos = Named<QLabel>(content, "LblPlayPos");
    LblPlayPos->setText(QStringLiteral("00:00:00.000"));
    LblTotLength = Named<QLabel>(content, "LblTotLength");
    LblTotLength->setText(QStringLiteral("Length:"));
    LblPos = Named<QLabel>(content, "LblPos");
    LblPos->setText(QStringLiteral("00:00:00.000"));

    auto *labels = new QGridLayout;
    labels->addWidget(LblCurrentPos, 0, 0);
    labels->addWidget(LblPlayPos, 0, 1);
    labels->addWidget(LblTotLength, 1, 0);
    labels->addWidget(LblPos, 1, 1);
    auto *layout = new QVBoxLayout(content);
    layout->addWidget(PnlStartPos);
    layout->addStretch(1);
    layout->addWidget(PnlEndPos);
    layout->addLayout(labels);
    setWidget(content);
}

TFrmAudio::~TFrmAudio() = default;

void TFrmAudio::SetPlayMode(int mode)
{
    PlayMode = mode;
}

bool TFrmAudio::FormCloseQuery()
{
    return true;
}

void TFrmAudio::closeEvent(QCloseEvent *event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    m_main->RemoveDocumentTab(this);
    QMdiSubWindow::closeEvent(event);
}
