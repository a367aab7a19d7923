// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// Answers the program's file dialogs as a person would, the way ModalAnswer answers message
// boxes: it waits for the next modal file dialog, reads it, may choose a type in its type box,
// types a name into its name box and accepts it, or cancels it. Message boxes are left alone,
// except the dialog's own question before it replaces a file, which is answered Yes.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

class QFileDialog;

class FileDialogAnswer : public QObject
{
public:
    struct Answer
    {
        QString path;       ///< typed into the name box; empty: Cancel
        int typeIndex = -1; ///< the entry of the type box to choose first, or none
    };
    /// What one answered dialog showed.
    struct Seen
    {
        QString title;
        QStringList filters;
        QString directory;
        QString nameShown;     ///< the name box when the dialog came
        QString nameAfterType; ///< the name box after the type was chosen
    };

    explicit FileDialogAnswer(const QList<Answer> &answers = {});
    /// One dialog: path typed and accepted (empty: cancelled), after choosing typeIndex.
    explicit FileDialogAnswer(const QString &path, int typeIndex = -1);

    void add(const Answer &answer) { m_answers << answer; }
    const QList<Seen> &seen() const { return m_seen; }
    int pending() const { return int(m_answers.size()); }

private:
    void poll();

    QTimer m_timer;
    QList<Answer> m_answers;
    QList<Seen> m_seen;
    QPointer<QFileDialog> m_last;
};
