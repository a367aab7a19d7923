// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "ModalAnswer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

// The timer is a child of this object and is deleted with it. It polls every 10 ms, so dialogs are
// answered only while an event loop runs, such as the one inside a dialog's exec.
ModalAnswer::ModalAnswer(const QStringList &buttonNames)
    : m_timer(new QTimer(this))
    , m_answers(buttonNames)
{
    m_timer->setInterval(10);
    connect(m_timer, &QTimer::timeout, this, &ModalAnswer::poll);
    m_timer->start();
}

ModalAnswer::~ModalAnswer() = default;

// Appended after the answers still pending, so it is used once those are spent.
void ModalAnswer::add(const QString &buttonName)
{
    m_answers << buttonName;
}

void ModalAnswer::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    // A dialog already answered, or one not yet shown, is left for a later poll; with no answers
    // left, dialogs stay up.
    if (!modal || modal == m_last || m_answers.isEmpty() || !modal->isVisible())
        return;
    m_last = modal;
    Seen seen;
    seen.className = QLatin1String(modal->metaObject()->className());
    seen.title = modal->windowTitle();
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        seen.text = box->text();
        seen.reason = box->informativeText();
    }
    for (QAbstractButton *b : modal->findChildren<QAbstractButton *>())
        seen.buttons << b->objectName() + QLatin1Char('=') + b->text();
    m_seen << seen;

    // Answers are spent one per dialog, in the order given.
    const QString answer = m_answers.takeFirst();
    QPointer<QWidget> target = modal;
    // Click outside this timer slot, as a person's click comes from the event loop.
    QTimer::singleShot(0, modal, [target, answer] {
        // The dialog may have closed and been deleted before this runs.
        if (!target)
            return;
        if (answer.isEmpty()) {
            target->close();
            return;
        }
        for (QAbstractButton *b : target->findChildren<QAbstractButton *>()) {
            if (b->objectName() == answer) {
                b->click();
                return;
            }
        }
        // No button has the given name, so the dialog is closed, as for an empty answer.
        target->close();
    });
}
