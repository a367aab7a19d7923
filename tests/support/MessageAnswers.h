// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// Answers message boxes only, leaving file dialogs and the window under test alone.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <algorithm>

class MessageAnswers : public QObject
{
public:
    struct Seen
    {
        QString text;
        QString reason;
        QStringList buttons; ///< object names
    };

    /// Each message box that comes up is answered with the next button name; when none is left
    /// (or the name is empty) it is closed, which answers Cancel.
    explicit MessageAnswers(const QStringList &answers = {})
        : m_answers(answers)
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, &MessageAnswers::poll);
        m_timer.start();
    }

    const QList<Seen> &seen() const { return m_seen; }
    /// The most message boxes that were up at one time.
    int mostAtOnce() const { return m_mostAtOnce; }
    /// Keeps each box up for this long before answering it, as a person who reads it.
    void setReadingTime(int ms) { m_readingMs = ms; }

private:
    void poll()
    {
        int up = 0;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (!box || !box->isVisible())
                continue;
            // A file dialog's own question (replace the file?) belongs to whoever answers the
            // file dialog (FileDialogAnswer).
            if (qobject_cast<QFileDialog *>(box->parentWidget()))
                continue;
            ++up;
            if (m_handled.contains(box))
                continue;
            m_handled << box;
            Seen seen{box->text(), box->informativeText(), {}};
            for (QAbstractButton *b : box->findChildren<QAbstractButton *>())
                seen.buttons << b->objectName();
            m_seen << seen;
            const QString answer = m_answers.isEmpty() ? QString() : m_answers.takeFirst();
            QPointer<QMessageBox> target = box;
            QTimer::singleShot(m_readingMs, box, [target, answer] {
                if (!target)
                    return;
                for (QAbstractButton *b : target->findChildren<QAbstractButton *>()) {
                    if (!answer.isEmpty() && b->objectName() == answer) {
                        b->click();
                        return;
                    }
                }
                target->close();
            });
        }
        m_mostAtOnce = std::max(m_mostAtOnce, up);
    }

    QTimer m_timer;
    QStringList m_answers;
    QList<Seen> m_seen;
    QList<QPointer<QMessageBox>> m_handled;
    int m_mostAtOnce = 0;
    int m_readingMs = 0;
};
