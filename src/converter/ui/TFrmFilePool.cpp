// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "converter/ui/TFrmFilePool.h"

#include "shell/ui/Named.h"
#include "shell/ui/TFrmMain.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmFilePool::TFrmFilePool(TFrmMain *main)
    : QDialog(main)
    , m_main(main)
{
    setObjectName(QStringLiteral("TFrmFilePool"));
    setWindowTitle(QStringLiteral("Filename Pool"));
    setModal(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(610, 474);
    setMinimumSize(610, 450);

    MemPool = Named<QPlainTextEdit>(this, "MemPool");
    MemPool->setLineWrapMode(QPlainTextEdit::NoWrap);
    BtnOK = Named<QPushButton>(this, "BtnOK");
    BtnOK->setText(QStringLiteral("OK"));
    BtnOK->setDefault(true);
    BtnClear = Named<QPushButton>(this, "BtnClear");
    BtnClear->setText(QStringLiteral("Clear"));

    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(BtnOK);
    row->addWidget(BtnClear);
    row->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(MemPool, 1);
    layout->addLayout(row);

    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnClear, &QPushButton::clicked, this, &TFrmFilePool::BtnClearClick);
}

void TFrmFilePool::BtnClearClick()
{
    MemPool->clear();
}
