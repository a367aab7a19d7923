// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "dialogs/ui/TFrmTextInput.h"

#include "presentation/ui/Named.h"
#include "presentation/ui/AppContext.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmTextInput::TFrmTextInput(AppContext &context)
    : QDialog(context.mainWindow())
    , m_context(context)
{
    setObjectName(QStringLiteral("TFrmTextInput"));
    setWindowTitle(QStringLiteral("Text input"));
    setModal(true);

    PnlTop = Named<QWidget>(this, "PnlTop");
    PnlTop->setAutoFillBackground(true);
    QPalette palette = PnlTop->palette();
    palette.setColor(QPalette::Window, Qt::white);
    PnlTop->setPalette(palette);
    LblValue = Named<QLabel>(PnlTop, "LblValue");
    LblValue->setText(QStringLiteral("Value:"));
    EdtValue = Named<QLineEdit>(PnlTop, "EdtValue");
    auto *top = new QVBoxLayout(PnlTop);
    top->addWidget(LblValue);
    top->addWidget(EdtValue);

    BtnOK = Named<QPushButton>(this, "BtnOK");
    BtnOK->setText(QStringLiteral("OK"));
    BtnOK->setDefault(true);
    BtnCancel = Named<QPushButton>(this, "BtnCancel");
    BtnCancel->setText(QStringLiteral("Cancel"));
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(BtnOK);
    row->addWidget(BtnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PnlTop);
    layout->addLayout(row);
    setFixedSize(360, 140);

    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmTextInput::showEvent(QShowEvent *event)
{
    // The button texts, then the main window's font; caption, prompt and value are the caller's.
    m_context.ApplySection(this, QStringLiteral("FrmInput"));
    // Fixed, at the designed size or the one the prompt and the buttons need in this font.
    setFixedSize(QSize(360, 140).expandedTo(sizeHint()));
    QDialog::showEvent(event);
}
