// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "FileDialogAnswer.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

FileDialogAnswer::FileDialogAnswer(const QList<Answer> &answers)
    : m_answers(answers)
{
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &FileDialogAnswer::poll);
    m_timer.start();
}

FileDialogAnswer::FileDialogAnswer(const QString &path, int typeIndex)
    : FileDialogAnswer(QList<Answer>{Answer{path, typeIndex}})
{
}

void FileDialogAnswer::poll()
{
    // The dialog's own question before a file is replaced: a person who typed the name says Yes.
    if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        box && box->isVisible() && qobject_cast<QFileDialog *>(box->parentWidget())) {
        if (QAbstractButton *yes = box->button(QMessageBox::Yes))
            QTimer::singleShot(0, yes, [yes] { yes->click(); });
        return;
    }
    auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
    if (!dialog || dialog == m_last || !dialog->isVisible() || m_answers.isEmpty())
        return;
    m_last = dialog;
    const Answer answer = m_answers.takeFirst();
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    Seen seen;
    seen.title = dialog->windowTitle();
    seen.filters = dialog->nameFilters();
    seen.directory = dialog->directory().absolutePath();
    seen.nameShown = name ? name->text() : QString();
    if (answer.typeIndex >= 0) {
        // Chosen in the type box as a person does, which tells the dialog and its listeners.
        auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        if (types) {
            types->setCurrentIndex(answer.typeIndex);
            emit types->activated(answer.typeIndex);
            emit types->textActivated(types->itemText(answer.typeIndex));
        }
    }
    seen.nameAfterType = name ? name->text() : QString();
    m_seen << seen;

    QPointer<QFileDialog> target = dialog;
    QTimer::singleShot(0, dialog, [target, answer, name] {
        if (!target)
            return;
        if (answer.path.isEmpty()) {
            target->reject();
            return;
        }
        // Typed into the name box: a selection in the list would win over it.
        for (QAbstractItemView *view : target->findChildren<QAbstractItemView *>())
            view->clearSelection();
        if (name)
            name->setText(answer.path);
        else
            target->selectFile(answer.path);
        static_cast<QDialog *>(target.data())->accept();
    });
}
