// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "converter/ui/TFrmFilePool.h"

#include "presentation/ui/CaptionWidth.h"
#include "presentation/ui/Named.h"
#include "presentation/ui/AppContext.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>

TFrmFilePool::TFrmFilePool(AppContext &context)
    : QDialog(context.mainWindow())
    , m_context(context)
{
    setObjectName(QStringLiteral("TFrmFilePool"));
    setWindowTitle(QStringLiteral("Filename Pool"));
    setModal(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(610, 474);
    setMinimumSize(610, 450);

    MemPool = Named<QPlainTextEdit>(this, "MemPool");
    MemPool->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemPool->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    BtnOK = Named<QPushButton>(this, "BtnOK");
    BtnOK->setText(QStringLiteral("OK"));
    BtnOK->setDefault(true);
    BtnClear = Named<QPushButton>(this, "BtnClear");
    BtnClear->setText(QStringLiteral("Clear"));

    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnClear, &QPushButton::clicked, this, &TFrmFilePool::BtnClearClick);
}

// Splits the whole memo on line feeds and drops only a single trailing empty piece. For example,
// "a\nb\n" gives ["a", "b", ""] and then ["a", "b"], and an empty memo gives [""] and then [].
// "a\n\n" keeps ["a", ""].
QStringList TFrmFilePool::Lines() const
{
    QStringList lines = MemPool->toPlainText().split(QLatin1Char('\n'));
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool TFrmFilePool::EditPool()
{
    // OK accepts, so only the close box or Escape, which reject, make this false.
    return exec() != QDialog::Rejected;
}

int TFrmFilePool::lineCount() const
{
    // Each call splits the memo afresh, so the count always follows the current text.
    return int(Lines().size());
}

QString TFrmFilePool::line(int k) const
{
    // value() turns an index outside the list into an empty string.
    return Lines().value(k);
}

void TFrmFilePool::removeFirstLine()
{
    // The selection runs from the start to the start of the second block, so the line break goes
    // too. With a single line there is no next block, and the selection stops at the line's end
    // instead. An empty memo loses nothing.
    QTextCursor cursor(MemPool->document());
    cursor.movePosition(QTextCursor::Start);
    if (!cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor))
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void TFrmFilePool::BtnClearClick()
{
    MemPool->clear();
}

void TFrmFilePool::showEvent(QShowEvent *event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TFrmFilePool::FormShow()
{
    // Texts are applied before the layout, so AtLeastCaption measures the captions as they now
    // read.
    m_context.ApplySection(this, QStringLiteral("FrmFPool"));
    FormResize();
}

void TFrmFilePool::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void TFrmFilePool::FormResize()
{
    auto s = [this](int n) { return m_context.ScaleForScreen(n); };
    const int w = width();
    const int h = height();
    const int buttonHeight = qMax(s(25), BtnOK->sizeHint().height());
    // Both buttons share the bottom row; the OK button's right edge sits s(3) left of the centre
    // and Clear's left edge s(3) right of it. The memo fills the rest above.
    const int top = h - s(3) - buttonHeight;
    const int okWidth = AtLeastCaption(BtnOK, s(75));
    BtnOK->setGeometry(w / 2 - s(3) - okWidth, top, okWidth, buttonHeight);
    BtnClear->setGeometry(w / 2 + s(3), top, AtLeastCaption(BtnClear, s(75)), buttonHeight);
    MemPool->setGeometry(0, 0, w, top - s(3));
}
