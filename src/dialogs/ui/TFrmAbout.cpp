// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "dialogs/ui/TFrmAbout.h"

#include "presentation/ui/Named.h"
#include "presentation/ui/AppContext.h"
#include "presentation/ui/WindowTexts.h"
#include "storage/InstallationRecord.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFrmAbout::TFrmAbout(AppContext &context)
    : QDialog(context.mainWindow())
    , m_context(context)
{
    setObjectName(QStringLiteral("TFrmAbout"));
    setWindowTitle(QStringLiteral("Info"));
    setModal(true);
    LblApplicationName = Named<QLabel>(this, "LblApplicationName");
    LblApplicationName->setText(QStringLiteral("<b>Pellmore Wavorin</b>"));
    LblVersion = Named<QLabel>(this, "LblVersion");
    LblComment = Named<QLabel>(this, "LblComment");
    LblComment->setText(QStringLiteral("Sound recorder, player and batch converter"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LblApplicationName);
    layout->addWidget(LblVersion);
    layout->addWidget(LblComment);
    layout->addWidget(buttons);
}

void TFrmAbout::showEvent(QShowEvent *event)
{
    LblVersion->setText(QLatin1String(kVersionText));
    ApplyWindowFont(this, m_context.mainFont(), logicalDpiY());
    QDialog::showEvent(event);
}
