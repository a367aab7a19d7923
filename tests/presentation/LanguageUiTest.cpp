// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "shell/ui/TFrmMain.h"

#include "ModalAnswer.h"
#include "ProgramFixture.h"
#include "TestFolders.h"
#include "files/TypeLists.h"
#include "converter/ui/TFrmConvert.h"
#include "converter/ui/TFrmFilePool.h"
#include "converter/ui/TFrmProgress.h"
#include "dialogs/ui/TFrmOptions.h"
#include "dialogs/ui/TFrmTextInput.h"
#include "playlist/ui/TFrmPlayList.h"
#include "audio/ui/TFrmAudio.h"
#include "presentation/ui/WindowTexts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {
// Tries menu, action, button and label in turn; any other control gives a marker that no
// translated text equals, so its row fails instead of passing on an empty caption.
QString captionOf(QObject *control)
{
    if (auto *menu = qobject_cast<QMenu *>(control))
        return menu->title();
    if (auto *action = qobject_cast<QAction *>(control))
        return action->text();
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        return button->text();
    if (auto *label = qobject_cast<QLabel *>(control))
        return label->text();
    return QStringLiteral("<no caption>");
}

// Actions keep their hint on the action itself; everything else is taken as a widget, so callers
// pass only actions or widgets.
QString hintOf(QObject *control)
{
    if (auto *action = qobject_cast<QAction *>(control))
        return action->toolTip();
    return qobject_cast<QWidget *>(control)->toolTip();
}

// Counts only shown columns, because the table numbers columns as the user sees them. With three
// columns and column 1 hidden, visible 0 is column 0 and visible 1 is column 2; seen starts at -1,
// so the first shown column raises it to 0. Asking beyond the shown columns gives an empty text.
QString visibleColumnTitle(QTreeWidget *list, int visible)
{
    for (int c = 0, seen = -1; c < list->columnCount(); ++c) {
        if (!list->isColumnHidden(c) && ++seen == visible)
            return list->headerItem()->text(c);
    }
    return QString();
}

// Every row of a section is on its window: captions (menu captions before their TAB), hints,
// column titles and the caption with its prefix; each control of the table exists.
void expectSection(Program &p, QWidget *window, const char *section)
{
    for (const InterfaceText &row : InterfaceTextTable()) {
        // Kept rows go onto no control, so there is nothing to compare for them here.
        if (QByteArray(row.section) != section || row.target == TextTarget::Kept)
            continue;
        const QString text = p.expected(row.key);
        if (row.target == TextTarget::WindowCaption) {
            // The window caption is matched without looking up a control, with the row's prefix
            // before the text.
            EXPECT_EQ(window->windowTitle(), QString(row.prefix) + text) << row.key;
            continue;
        }
        QObject *control = FindControl(window, row.control);
        // The ASSERT ends this helper at the first missing control, so the section's later rows go
        // unchecked.
        ASSERT_NE(control, nullptr) << section << " has no " << row.control;
        // Menu items carry their shortcut after a TAB, so only the part before it is compared; a
        // caption without a TAB is compared whole.
        if (row.target == TextTarget::Caption)
            EXPECT_EQ(captionOf(control).section('\t', 0, 0), text) << row.key;
        else if (row.target == TextTarget::Hint)
            EXPECT_EQ(hintOf(control), text) << row.key << " on " << row.control;
        else
            EXPECT_EQ(visibleColumnTitle(qobject_cast<QTreeWidget *>(control), row.column), text) << row.key;
    }
}

// The parameter is the language named as the default; an empty one builds the installation without
// a list.
class Languages : public ::testing::TestWithParam<const char *>
{
};

// With each shipped language as the default, and without any list, the main window's menus,
// tool buttons, hints, kept texts and open filter come from that language.
TEST_P(Languages, MainWindowTexts)
{
    Program p(GetParam());
    TFrmMain &m = *p.main;
    // English and the missing list are expected to leave no language file, so the built-in English
    // texts apply; any other language must have a file whose name ends in an underscore, the
    // language name and .lng.
    if (QByteArray(GetParam()).isEmpty() || QByteArray(GetParam()) == "English")
        EXPECT_EQ(m.currentLanguageFile(), QString());
    else
        EXPECT_TRUE(m.currentLanguageFile().endsWith("_" + QString(GetParam()) + ".lng"));
    expectSection(p, &m, "FrmMain");

    // Each tool button's hint repeats its caption, so this check holds in every language.
    for (QToolButton *b : {m.BtnOpen, m.BtnSave, m.BtnStop, m.BtnPlay, m.BtnPause, m.BtnRecord,
                           m.BtnRecordNext, m.BtnConvert, m.BtnFilePool})
        EXPECT_EQ(b->toolTip(), b->text()) << b->objectName().toStdString();
    // The Convert and File pool buttons and the Close popup item reuse menu texts instead of keys
    // of their own.
    EXPECT_EQ(m.BtnConvert->text(), p.expected("FrmMain.MenConverter"));
    EXPECT_EQ(m.BtnFilePool->text(), p.expected("FrmMain.MenFilenamepool"));
    EXPECT_EQ(m.PopClose->text(), p.expected("FrmMain.MenClose"));
    EXPECT_EQ(m.keptTexts().failedToOpen, p.expected("FrmMain.m_aMFailedToOpen"));
    EXPECT_EQ(m.keptTexts().unnamed, p.expected("FrmMain.m_aUnnamed"));
    EXPECT_EQ(m.keptTexts().confirmation, p.expected("FrmMain.m_aMConfirmation"));

    // There are 23 filters; the first is the translated audio-files text followed by patterns that
    // begin with upper- and lower-case WAV.
    const QStringList filters = m.OpdAudio->nameFilters();
    EXPECT_EQ(filters.size(), 23);
    EXPECT_TRUE(filters.value(0).startsWith(p.expected("FrmMain.m_aMAudioFiles") + " (*.WAV *.wav "));
    // English gives an empty help label; with no list the parameter is empty, so the label is
    // expected to be empty too.
    EXPECT_EQ(m.HelpLanguageLabel(), QString(GetParam()) == "English" ? QString() : QString(GetParam()));
}

// Each of the fourteen menu captions carries exactly one TAB and its keys in the language's
// names.
TEST_P(Languages, ShortcutTexts)
{
    Program p(GetParam());
    TFrmMain &m = *p.main;
    // Ctrl and Shift get a + because ShortcutText joins them that way; F gets none, so Shift+F1 in
    // English is shift + f + "1".
    const QString ctrl = p.expected("FrmMain.m_aMenScCtrl") + "+";
    const QString shift = p.expected("FrmMain.m_aMenScShift") + "+";
    const QString f = p.expected("FrmMain.m_aMenScF");
    const struct { QAction *item; QString keys; } cases[] = {
        {m.MenNew, ctrl + "N"}, {m.MenOpen, ctrl + "O"}, {m.MenSave, ctrl + "S"},
        {m.MenExit, ctrl + "Q"}, {m.MenPlay, ctrl + "P"}, {m.MenRecord, ctrl + "R"},
        {m.MenStop, ctrl + "I"}, {m.MenRecordNext, f + "4"}, {m.MenNext, shift + f + "1"},
        {m.MenLast, shift + f + "2"}, {m.MenConverter, f + "2"}, {m.MenFilenamepool, f + "3"},
        {m.MenPlaylist, f + "5"}, {m.MenUsage, f + "1"},
    };
    for (const auto &c : cases) {
        const QString text = c.item->text();
        // Exactly one TAB separates the caption from its keys.
        EXPECT_EQ(text.count('\t'), 1) << text.toStdString();
        EXPECT_EQ(text.section('\t', 1), c.keys) << text.toStdString();
    }
    // Save As has no shortcut, so its caption carries no TAB.
    EXPECT_FALSE(m.MenSaveAs->text().contains('\t'));
}

// Every dialog puts its section on itself each time it is shown.
TEST_P(Languages, DialogTexts)
{
    Program p(GetParam());
    TFrmMain &m = *p.main;
    const struct { QDialog *window; const char *section; } dialogs[] = {
        {m.FrmOptions(), "FrmOpt"}, {m.FrmPlayList(), "FrmPlay"}, {m.FrmTextInput(), "FrmInput"},
    };
    for (const auto &d : dialogs) {
        // The title is overwritten first, so a correct title after exec shows the dialog set its
        // texts when it was shown, not just when it was made.
        d.window->setWindowTitle("designed");
        ModalAnswer answer({QString()});
        d.window->exec();
        // Each exec must leave exactly one entry in answer.seen() before the section is compared.
        ASSERT_EQ(answer.seen().size(), 1) << d.section;
        expectSection(p, d.window, d.section);
    }
    // The custom background hint comes from a kept text of FrmOpt, not from a Hint row.
    EXPECT_EQ(m.FrmOptions()->BtnCustBackground->toolTip(), p.expected("FrmOpt.BtnCustBackground"));
    // The document window takes its texts at its creation.
    ASSERT_FALSE(m.documentWindows().isEmpty());
    expectSection(p, m.documentWindows().first(), "FrmChild");
}

INSTANTIATE_TEST_SUITE_P(Shipped, Languages, ::testing::Values("", "English", "Deutsch", "Francais"),
                         [](const auto &info) {
                             // Test names cannot be empty, so the empty parameter, detected by its
                             // first character, is named NoList.
                             return std::string(*info.param ? info.param : "NoList");
                         });

// The texts go onto controls by name: menus, buttons, labels, tool tips, visible columns and
// the prefixed caption; controls a window lacks are passed over, and other windows inside it
// are left alone.
TEST(WindowTexts, AppliesByControlName)
{
    QWidget window;
    auto *add = new QPushButton(&window);
    add->setObjectName("BtnAdd");
    auto *list = new QTreeWidget(&window);
    list->setObjectName("LisFiles");
    list->setColumnCount(3);
    // Hiding column 1 makes the second visible column column 2, which is where Target name is
    // expected.
    list->setColumnHidden(1, true);
    // The nested dialog holds a button of the same name; that button must keep its own text, which
    // shows texts stop at inner windows.
    auto *inner = new QDialog(&window);
    auto *innerAdd = new QPushButton(inner);
    innerAdd->setObjectName("BtnAdd");
    innerAdd->setText("inner");
    auto *reset = new QPushButton(&window);
    // BtnFontReset gets its hint from the FrmOpt call below.
    reset->setObjectName("BtnFontReset");

    // The translator gets each key with its English text and returns the text to use; here only
    // FrmConv.BtnAdd is changed.
    const KeptTexts conv = ApplyWindowTexts(&window, "FrmConv", [](const QString &key, const QString &text) {
        return key == "FrmConv.BtnAdd" ? QString("Hinzu") : text;
    });
    // The caption is the row's prefix joined to the English converter caption.
    EXPECT_EQ(window.windowTitle(), QString("Pellmore Wavorin - Audio converter"));
    EXPECT_EQ(add->text(), QString("Hinzu"));
    EXPECT_EQ(innerAdd->text(), QString("inner"));
    EXPECT_EQ(list->headerItem()->text(0), QString("Origin name"));
    EXPECT_EQ(list->headerItem()->text(2), QString("Target name"));
    // Seven kept texts, the same count TableShape expects for FrmConv.
    EXPECT_EQ(conv.size(), 4 + 3);
    EXPECT_EQ(conv.value("FrmConv.m_aMFailedToConvert"), QString("Failed to convert %d files!"));

    // An identity translator leaves every text in English.
    const KeptTexts opt = ApplyWindowTexts(&window, "FrmOpt", [](const QString &, const QString &text) { return text; });
    EXPECT_EQ(reset->toolTip(), QString("Reset"));
    EXPECT_EQ(opt.value("FrmOpt.BtnCustBackground"), QString("Custom background"));
}

// The answer of a message dialog is the number of the button pressed; the close box answers
// Cancel (2) whatever the buttons, Escape presses the dialog's cancel button.
TEST(MessageDialog, Answers)
{
    // The empty language gives a Program with no list, so the main window runs in English.
    Program p("");
    using B = unsigned;
    // Each empty press is expected to answer 2, the Cancel number, whatever buttons the set holds,
    // OK alone included.
    const struct { B buttons; QString press; int answer; } cases[] = {
        {DialogButton::Yes | DialogButton::No | DialogButton::Cancel, "Yes", 6},
        {DialogButton::Yes | DialogButton::No | DialogButton::Cancel, "No", 7},
        {DialogButton::Yes | DialogButton::No | DialogButton::Cancel, "Cancel", 2},
        {DialogButton::Yes | DialogButton::No | DialogButton::YesToAll | DialogButton::Cancel, "YesToAll", 10},
        {DialogButton::Yes | DialogButton::No | DialogButton::NoToAll, "NoToAll", 9},
        {DialogButton::OK, "OK", 1},
        {DialogButton::OK | DialogButton::Cancel, "", 2},
        {DialogButton::Yes | DialogButton::No, "", 2},
        {DialogButton::Yes | DialogButton::No | DialogButton::YesToAll | DialogButton::NoToAll, "", 2},
        {DialogButton::OK, "", 2},
    };
    for (const auto &c : cases) {
        ModalAnswer answer({c.press});
        EXPECT_EQ(p.main->ShowMessageDialog("Question?", DialogKind::Confirmation, c.buttons), c.answer)
            << c.press.toStdString() << " of " << c.buttons;
    }
    // Escape on the question about running encodings counts as Cancel.
    QTimer::singleShot(50, [] {
        if (QWidget *box = QApplication::activeModalWidget())
            QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_EQ(p.main->ShowMessageDialog("Close anyway?", DialogKind::Information,
                                        DialogButton::OK | DialogButton::Cancel), 2);
}

// Titles and the five button captions come from the language; OK keeps the toolkit's caption.
TEST(MessageDialog, TranslatedCaptionsAndTitles)
{
    QMessageBox plain;
    // OK is compared with the caption the toolkit gives a plain box, because OK is not translated.
    const QString toolkitOk = plain.addButton(QMessageBox::Ok)->text();
    for (const char *language : {"", "Deutsch", "Francais"}) {
        Program p(language);
        const DialogKind kinds[] = {DialogKind::Warning, DialogKind::Error, DialogKind::Information,
                                    DialogKind::Confirmation};
        // titles[k] pairs with kinds[k], so the two arrays must stay in the same order.
        const char *titles[] = {"FrmMain.m_aMWarning", "FrmMain.m_aMError", "FrmMain.m_aMInformation",
                                "FrmMain.m_aMConfirmation"};
        for (int k = 0; k < 4; ++k) {
            ModalAnswer answer({"Cancel"});
            // All six buttons are offered, so every caption is seen in a single dialog.
            p.main->ShowMessageDialog("Text", kinds[k],
                                      DialogButton::Yes | DialogButton::No | DialogButton::OK
                                          | DialogButton::Cancel | DialogButton::NoToAll
                                          | DialogButton::YesToAll);
            ASSERT_EQ(answer.seen().size(), 1);
            const ModalAnswer::Seen &seen = answer.seen()[0];
            EXPECT_EQ(seen.title, p.expected(titles[k])) << language;
            EXPECT_EQ(seen.text, QString("Text"));
            QStringList buttons = seen.buttons;
            // Sorting removes any reliance on button order; the expected list is written already
            // sorted, with No= before NoToAll= because = sorts before T.
            buttons.sort();
            QStringList expected = {"Cancel=" + p.expected("FrmMain.m_aMCancel"),
                                    "No=" + p.expected("FrmMain.m_aMNo"),
                                    "NoToAll=" + p.expected("FrmMain.m_aMNoToAll"),
                                    "OK=" + toolkitOk,
                                    "Yes=" + p.expected("FrmMain.m_aMYes"),
                                    "YesToAll=" + p.expected("FrmMain.m_aMYesToAll")};
            EXPECT_EQ(buttons, expected) << language;
        }
        // The custom kind keeps the toolkit's title.
        ModalAnswer answer({"OK"});
        p.main->ShowMessageDialog("Text", DialogKind::Custom, DialogButton::OK);
        ASSERT_EQ(answer.seen().size(), 1);
        EXPECT_NE(answer.seen()[0].title, p.expected("FrmMain.m_aMError"));
    }
}

// Before the language is applied (only the failed tool check shows a dialog then) the title
// and the translated captions are empty; the error dialog has just OK.
TEST(MessageDialog, EmptyBeforeLanguage)
{
    TestInstallation inst;
    // The window is built but never shown, so the dialog below opens before any language is
    // applied.
    TFrmMain main(inst.programFolder(), QStringList());
    ModalAnswer answer({"OK"});
    // OK alone answers 1 here, as in the Answers cases.
    EXPECT_EQ(main.ShowMessageDialog("Installation corrupted", DialogKind::Error, DialogButton::OK), 1);
    ASSERT_EQ(answer.seen().size(), 1);
    EXPECT_EQ(answer.seen()[0].title, QString());
    EXPECT_EQ(answer.seen()[0].buttons.size(), 1);
    EXPECT_TRUE(answer.seen()[0].buttons.value(0).startsWith("OK="));
}
}
