// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "shell/ui/MessageDialogs.h"

#include "shell/ui/WindowTitles.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace {
// The close box answers Cancel whatever the buttons are; the toolkit would otherwise press its
// escape button, or ignore the close box when the dialog has none.
class CloseBoxAnswer : public QObject
{
public:
    // Set when the close box was used, so Show answers Cancel even if the dialog also records a
    // clicked button.
    bool closed = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Every other event passes on unchanged.
        if (event->type() != QEvent::Close)
            return false;
        closed = true;
        // reject ends exec; returning true swallows the close event, so the toolkit's own handling
        // of it never runs.
        static_cast<QDialog *>(watched)->reject();
        return true;
    }
};
} // namespace

namespace MessageDialogs {

int Show(QWidget *parent, const MainKeptTexts &texts, const QString &text, DialogKind kind,
         unsigned buttons, const QString &reason)
{
    QMessageBox box(parent);
    // Messages carry file names, which may look like markup: shown as written, a crafted name
    // could hide which file a question is about.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setInformativeText(reason);
    // The reason's label is found by the toolkit's object name for it; when no label has that
    // name, the reason keeps the box's own format.
    if (auto *details = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
        details->setTextFormat(Qt::PlainText);
    switch (kind) {
    case DialogKind::Warning: box.setIcon(QMessageBox::Warning); break;
    case DialogKind::Error: box.setIcon(QMessageBox::Critical); break;
    case DialogKind::Information: box.setIcon(QMessageBox::Information); break;
    case DialogKind::Confirmation: box.setIcon(QMessageBox::Question); break;
    // A custom dialog gets no icon.
    case DialogKind::Custom: break;
    }
    struct Kind { unsigned bit; QMessageBox::StandardButton button; const char *name; int answer; };
    // The table's order is the order the buttons are added. Each row ties one bit of buttons to a
    // standard button, to the object name Translate looks for, and to the answer Show returns;
    // Help answers 0.
    static const Kind kinds[] = {
        {DialogButton::Yes, QMessageBox::Yes, "Yes", DialogAnswer::Yes},
        {DialogButton::No, QMessageBox::No, "No", DialogAnswer::No},
        {DialogButton::OK, QMessageBox::Ok, "OK", DialogAnswer::OK},
        {DialogButton::Cancel, QMessageBox::Cancel, "Cancel", DialogAnswer::Cancel},
        {DialogButton::Abort, QMessageBox::Abort, "Abort", DialogAnswer::Abort},
        {DialogButton::Retry, QMessageBox::Retry, "Retry", DialogAnswer::Retry},
        {DialogButton::Ignore, QMessageBox::Ignore, "Ignore", DialogAnswer::Ignore},
        {DialogButton::All, QMessageBox::YesAll, "All", DialogAnswer::All},
        {DialogButton::NoToAll, QMessageBox::NoToAll, "NoToAll", DialogAnswer::NoToAll},
        {DialogButton::YesToAll, QMessageBox::YesToAll, "YesToAll", DialogAnswer::YesToAll},
        {DialogButton::Help, QMessageBox::Help, "Help", 0},
        {DialogButton::Discard, QMessageBox::Discard, "Discard", DialogAnswer::Discard},
    };
    QHash<QAbstractButton *, int> answers;
    for (const Kind &k : kinds) {
        if (!(buttons & k.bit))
            continue;
        // All gets a text button of its own with the accept role, not the standard button in its
        // row.
        QAbstractButton *button = k.bit == DialogButton::All
                                      ? box.addButton(QStringLiteral("All"), QMessageBox::AcceptRole)
                                      : static_cast<QAbstractButton *>(box.addButton(k.button));
        // Translate picks each caption by this name.
        button->setObjectName(QLatin1String(k.name));
        // Keyed by the button, so the one clickedButton reports maps back to its answer.
        answers.insert(button, k.answer);
    }
    // Captions and title are set once every button exists. Only No, NoToAll, Yes, YesToAll, Cancel
    // and Discard are renamed; OK, Abort, Retry, Ignore, All and Help keep their texts.
    Translate(&box, texts, kind);
    // A title of the program's own stays what it is, also when it is empty (before the language
    // is applied); a custom dialog shows the one the platform gives.
    if (kind != DialogKind::Custom)
        KeepEmptyTitle(&box);
    CloseBoxAnswer closeBox;
    // The filter is a local object, so it is removed again before Show returns.
    box.installEventFilter(&closeBox);
    box.exec();
    box.removeEventFilter(&closeBox);
    // The close box wins over any button the box recorded.
    if (closeBox.closed)
        return DialogAnswer::Cancel;
    // With buttons Yes | No and a press on No, this gives DialogAnswer::No; a button missing from
    // the map gives Cancel.
    return answers.value(box.clickedButton(), DialogAnswer::Cancel);
}

void Translate(QMessageBox *dialog, const MainKeptTexts &texts, DialogKind kind)
{
    // Every child button is searched, so a dialog the toolkit built works too as long as its
    // buttons carry these names; a button with any other name keeps its text.
    for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
        const QString name = button->objectName();
        if (name == QLatin1String("No"))
            button->setText(texts.no);
        else if (name == QLatin1String("NoToAll"))
            button->setText(texts.noToAll);
        else if (name == QLatin1String("Yes"))
            button->setText(texts.yes);
        else if (name == QLatin1String("YesToAll"))
            button->setText(texts.yesToAll);
        else if (name == QLatin1String("Cancel"))
            button->setText(texts.cancel);
        else if (name == QLatin1String("Discard"))
            button->setText(texts.discard);
    }
    // A custom dialog keeps whatever title it has.
    switch (kind) {
    case DialogKind::Warning: dialog->setWindowTitle(texts.warning); break;
    case DialogKind::Error: dialog->setWindowTitle(texts.error); break;
    case DialogKind::Information: dialog->setWindowTitle(texts.information); break;
    case DialogKind::Confirmation: dialog->setWindowTitle(texts.confirmation); break;
    case DialogKind::Custom: break;
    }
}

} // namespace MessageDialogs
