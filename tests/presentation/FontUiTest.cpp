// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "presentation/ui/WindowTexts.h"

#include "ModalAnswer.h"
#include "ProgramFixture.h"
#include "dialogs/ui/TFrmOptions.h"
#include "dialogs/ui/TFrmTextInput.h"

#include <QDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
FontSpec spec(const char *name, qint32 height, qint32 pitch = 0, qint32 charset = 1)
{
    FontSpec f;
    f.name = name;
    f.height = height;
    f.pitch = pitch;
    f.charset = charset;
    return f;
}

template <class T>
T *child(QWidget *parent, const char *name)
{
    auto *w = new T(parent);
    w->setObjectName(name);
    return w;
}

// A window takes name, pitch and size of a differing font; one that already has the name,
// character set and size keeps its pitch.
TEST(WindowFont, CopiedOnlyWhenDifferent)
{
    QWidget window;
    ApplyWindowFont(&window, spec("DejaVu Serif", -16, 2), 96);
    EXPECT_EQ(window.font().family(), QString("DejaVu Serif"));
    EXPECT_EQ(window.font().pointSize(), 12);
    EXPECT_TRUE(window.font().fixedPitch());
    ApplyWindowFont(&window, spec("DejaVu Serif", -16, 1), 96);
    EXPECT_TRUE(window.font().fixedPitch());
    ApplyWindowFont(&window, spec("DejaVu Serif", -16, 1, 238), 96);
    EXPECT_FALSE(window.font().fixedPitch());
    EXPECT_EQ(WindowFontSpec(&window, 96).charset, 238);
    EXPECT_EQ(WindowFontSpec(&window, 96).height, -16);
}

// The document window's percent label is 14 points larger; the options window's font button
// names the font even when nothing was copied.
TEST(WindowFont, DocumentAndOptionsRules)
{
    QWidget document;
    document.setObjectName("TFrmAudio");
    auto *percent = child<QLabel>(&document, "LblPercent");
    ApplyWindowFont(&document, spec("DejaVu Sans", -12), 96);
    EXPECT_EQ(document.font().pointSize(), 9);
    EXPECT_EQ(percent->font().pointSize(), 23);

    QWidget options;
    options.setObjectName("TFrmOptions");
    auto *button = child<QPushButton>(&options, "BtnFont");
    ApplyWindowFont(&options, spec("DejaVu Sans", -12), 96);
    EXPECT_EQ(button->text(), QString("DejaVu Sans"));
    button->setText("x");
    ApplyWindowFont(&options, spec("DejaVu Sans", -12), 96);
    EXPECT_EQ(button->text(), QString("DejaVu Sans"));
}

// The about box keeps its own size: its name label takes the whole font, the comment and mail
// fields the face at the box's size, and the nine link fields the mail field's font and colour.
TEST(WindowFont, AboutBoxRules)
{
    QDialog about;
    about.setObjectName("TFrmAbout");
    QFont own = about.font();
    own.setPointSize(8);
    about.setFont(own);
    auto *name = child<QLabel>(&about, "LblApplicationName");
    auto *comment = child<QLabel>(&about, "LblComment");
    auto *mail = child<QLineEdit>(&about, "EdtMail");
    QPalette blue = mail->palette();
    blue.setColor(QPalette::Text, Qt::blue);
    mail->setPalette(blue);
    auto *web = child<QLineEdit>(&about, "EdtWeb");
    auto *turkish = child<QLineEdit>(&about, "EdtTurkish");

    ApplyWindowFont(&about, spec("DejaVu Serif", -20), 96);
    EXPECT_EQ(name->font().family(), QString("DejaVu Serif"));
    EXPECT_EQ(name->font().pointSize(), 15);
    EXPECT_EQ(about.font().family(), QString("DejaVu Serif"));
    EXPECT_EQ(about.font().pointSize(), 8);
    EXPECT_EQ(comment->font().pointSize(), 8);
    EXPECT_EQ(mail->font().family(), QString("DejaVu Serif"));
    for (QLineEdit *link : {web, turkish}) {
        EXPECT_EQ(link->font(), mail->font());
        EXPECT_EQ(link->palette().color(QPalette::Text), QColor(Qt::blue));
    }
}

// Each dialog takes the main window's font when shown, after its texts.
TEST(WindowFont, DialogsTakeMainFont)
{
    Program p("");
    TFrmMain &m = *p.main;
    FontSpec chosen = spec("DejaVu Serif", -16);
    m.presentation().ApplyMainFont(chosen);
    for (QDialog *dialog : {static_cast<QDialog *>(m.FrmOptions()), static_cast<QDialog *>(m.FrmTextInput())}) {
        ModalAnswer answer({QString()});
        dialog->exec();
        EXPECT_EQ(dialog->font().family(), QString("DejaVu Serif")) << dialog->objectName().toStdString();
        EXPECT_EQ(dialog->font().pointSize(), 12) << dialog->objectName().toStdString();
    }
    EXPECT_EQ(m.FrmOptions()->BtnFont->text(), QString("DejaVu Serif"));
}

// OK in the options takes its font into the main window; the height counts as chosen only
// when it differs from the designed one. The reset button brings back the icon font.
TEST(WindowFont, OptionsOkSetsMainFont)
{
    Program p("");
    TFrmMain &m = *p.main;
    TFrmOptions *options = m.FrmOptions();
    {
        ModalAnswer answer({"BtnOK"});
        QTimer::singleShot(0, options, [&] { m.presentation().ApplyWindowFont(options, spec("DejaVu Serif", -16)); });
        options->exec();
    }
    EXPECT_EQ(m.mainFont().name, QString("DejaVu Serif"));
    EXPECT_EQ(m.mainFont().height, -16);
    EXPECT_TRUE(m.presentation().fontFlags().useFontHeight);
    {
        ModalAnswer answer({"BtnOK"});
        QTimer::singleShot(0, options, [&] { options->BtnFontReset->click(); });
        options->exec();
    }
    EXPECT_EQ(m.mainFont().name, SystemIconFont().name);
    EXPECT_EQ(m.mainFont().height, m.presentation().defaultFontHeight());
    EXPECT_FALSE(m.presentation().fontFlags().useFontHeight);
}
}

namespace {
// OK in the options without touching the font keeps the stored height, also where a whole
// number of points cannot hold it; the next start finds the same height.
TEST(WindowFont, OptionsOkKeepsStoredHeight)
{
    for (const char *height : {"-10", "-14", "-13", "-17"}) {
        Program p("", "  <UseFontHeight>1</UseFontHeight>\r\n  <FontDefHeight>" + QByteArray(height)
                          + "</FontDefHeight>\r\n");
        TFrmMain &m = *p.main;
        ASSERT_EQ(m.mainFont().height, QByteArray(height).toInt());
        {
            ModalAnswer answer({"BtnOK"});
            m.FrmOptions()->exec();
        }
        EXPECT_EQ(m.mainFont().height, QByteArray(height).toInt()) << height;
        EXPECT_TRUE(m.presentation().fontFlags().useFontHeight) << height;
        m.close();
        EXPECT_TRUE(ReadAll(p.inst.settingsFile()).contains("<FontDefHeight>" + QByteArray(height) + "</FontDefHeight>"))
            << height;
    }
}

// A stored height far outside the sane range starts the program at the default height.
TEST(WindowFont, InsaneStoredHeightGivesDefault)
{
    for (const char *height : {"-2147483648", "-3000", "0"}) {
        Program p("", "  <UseFontHeight>1</UseFontHeight>\r\n  <FontDefHeight>" + QByteArray(height)
                          + "</FontDefHeight>\r\n");
        EXPECT_EQ(p.main->mainFont().height, p.main->presentation().defaultFontHeight()) << height;
        EXPECT_EQ(p.main->font().pixelSize(), -p.main->presentation().defaultFontHeight()) << height;
    }
}
}
