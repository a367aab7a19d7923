// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include "converter/NamePool.h"
#include "converter/ui/NamePoolSource.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class AppContext;

/// The filename pool: names, one per line, taken from the top by "Record next" and the
/// converter. The memo is the only store of the pool; its consumers reach it through NamePool,
/// the converter window through NamePoolSource.
class TFrmFilePool : public QDialog, public NamePool, public NamePoolSource
{
    Q_OBJECT

public:
    explicit TFrmFilePool(AppContext &context);

    // The pool for its consumers: the memo's lines as the memo counts them, so a line break
    // at the very end starts no further line and an empty memo has none.
    int lineCount() const override;
    QString line(int k) const override;
    void removeFirstLine() override;
    QStringList Lines() const;

    NamePool *namePool() override { return this; }
    bool EditPool() override;

    QPlainTextEdit *MemPool = nullptr;
    QPushButton *BtnOK = nullptr;
    QPushButton *BtnClear = nullptr;

public slots:
    void BtnClearClick();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void FormShow();
    void FormResize();

    AppContext &m_context;
};
