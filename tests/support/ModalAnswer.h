// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <QString>
#include <QStringList>

#include "QtPrinters.h"
#include "TestFolders.h"

class QTimer;
class QWidget;

/// Answers the modal dialogs a test provokes, as a person would: it waits for the next modal
/// window, remembers its title and text, and clicks the button with the given object name
/// (or closes the window when the name is empty). Answers are used in the order given.
class ModalAnswer : public QObject
{
    Q_OBJECT

public:
    explicit ModalAnswer(const QStringList &buttonNames = {});
    ~ModalAnswer() override;

    void add(const QString &buttonName);

    struct Seen
    {
        QString className;
        QString title;
        QString text;
        QString reason;      ///< a message box's informative text
        QStringList buttons; ///< "name=caption" of each button
    };
    const QList<Seen> &seen() const { return m_seen; }
    int pending() const { return int(m_answers.size()); }

private:
    void poll();

    QTimer *m_timer;
    QStringList m_answers;
    QList<Seen> m_seen;
    // Guarded: a later dialog may be built at the address of one already answered.
    QPointer<QWidget> m_last;
};
