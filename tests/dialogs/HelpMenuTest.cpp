// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "MessageAnswers.h"
#include "ProgramUnderTest.h"
#include "dialogs/ui/TFrmAbout.h"
#include "dialogs/ui/TFrmOptions.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {
// Presses a key on the main window as the user does: the window is active first.
void PressOnMain(ProgramUnderTest &p, Qt::Key key)
{
    p.main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(p.main.get()));
    QTest::keyClick(p.main.get(), key);
}

// F1 hands the help page of the language in use to the desktop, the English one when the
// language has no page of its own or no language is in use.
TEST(HelpMenu, F1OpensPageOfLanguage)
{
    const struct
    {
        const char *language;
        const char *page;
    } cases[] = {
        {"English", "Wavorin_English.html"},
        {"Deutsch", "Wavorin_Deutsch.html"},
        {"Francais", "Wavorin_Francais.html"},
        {"", "Wavorin_English.html"},
        {"Klingon", "Wavorin_English.html"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        ProgramUnderTest p(c.language == QByteArray("Klingon") ? "Deutsch" : c.language);
        if (c.language == QByteArray("Klingon")) {
            // A language of its own whose file has no help page beside it.
            p.stop();
            const QString folder = p.inst.programFolder();
            QFile::copy(QStringLiteral(WAVORIN_PROGRAM_DIR) + "Lang_Deutsch.lng", folder + "Lang_Klingon.lng");
            QFile::remove(folder + "Languages.ini");
            WriteAll(folder + "Languages.ini", "LanguageDefault=\"Klingon\"\r\nLanguageName=\"Klingon\"\r\n"
                                               "LanguageFile=\"Lang_Klingon.lng\"\r\n");
            p.start();
            ASSERT_TRUE(p.main->currentLanguageFile().endsWith("Lang_Klingon.lng"));
        }
        PressOnMain(p, Qt::Key_F1);
        EXPECT_EQ(p.desktop->opened, QList<QUrl>({QUrl::fromLocalFile(p.inst.programFolder() + c.page)}));
        EXPECT_TRUE(p.desktop->started.isEmpty());
    }
}

// The licence and the change log are handed over as the program folder's text files.
TEST(HelpMenu, LicenseAndChanges)
{
    ProgramUnderTest p;
    ASSERT_TRUE(p.main->MenLicense->isVisible());
    ASSERT_TRUE(p.main->MenReadMe->isVisible());
    p.main->MenLicense->trigger();
    p.main->MenReadMe->trigger();
    EXPECT_EQ(p.desktop->opened, QList<QUrl>({QUrl::fromLocalFile(p.inst.programFolder() + "License.txt"),
                                              QUrl::fromLocalFile(p.inst.programFolder() + "ReadMe.txt")}));
}

// The update check opens only the fixed address: English and version 1.750, whatever the
// language in use and whatever the user typed into the options.
TEST(HelpMenu, UpdateCheckAddressIsFixed)
{
    for (const char *language : {"English", "Francais"}) {
        ProgramUnderTest p(language);
        TFrmOptions *o = p.main->FrmOptions();
        o->EdtArtist->setText("x&lang=DE#top");
        o->EdtProjectDir->setText("https://elsewhere.example/?progvers=9");
        p.main->MenCheckUpdate->trigger();
        ASSERT_EQ(p.desktop->opened.size(), 1) << language;
        const QUrl address = p.desktop->opened[0];
        EXPECT_EQ(address.toString(QUrl::FullyEncoded),
                  QString("https://www.pellmore.example/pages/c_wavorin.php?lang=ENG&progvers=1.750"))
            << language;
        EXPECT_EQ(QUrlQuery(address).queryItems().size(), 2) << language;
    }
}

// The volume item starts the mixer, and says nothing when there is none.
TEST(HelpMenu, VolumeSettingsStartMixer)
{
    ProgramUnderTest p;
    p.desktop->startsSucceed = false;
    MessageAnswers answer({"OK"});
    p.main->MenVolumeSettings->trigger();
    WaitFor([&] { return !answer.seen().isEmpty(); }, 200);
    EXPECT_TRUE(answer.seen().isEmpty());
    EXPECT_TRUE(p.main->isVisible());
    ASSERT_EQ(p.desktop->started.size(), 1);
    EXPECT_EQ(p.desktop->started[0].program, QString("pavucontrol"));
    EXPECT_TRUE(p.desktop->started[0].arguments.isEmpty());
}

// The real desktop reports a program that is not installed as not started, and nothing else
// happens.
TEST(HelpMenu, SystemDesktopMissingProgram)
{
    SystemDesktop desktop;
    EXPECT_FALSE(desktop.startDetached("/nonexistent/pavucontrol", {}));
}

// The about box: fixed English texts in every language, the version and the application's
// icon; its fields are read-only blue links with a hand cursor, and double-clicking one
// hands its target to the desktop.
TEST(AboutBox, TextsAndLinks)
{
    const QIcon icon(QStringLiteral(WAVORIN_PROGRAM_DIR) + "Images/Wavorin.png");
    ASSERT_FALSE(icon.isNull());
    QApplication::setWindowIcon(icon);
    ProgramUnderTest p("Deutsch");
    TFrmAbout *about = p.main->FrmAbout();
    QStringList texts;
    bool iconShown = false;
    bool bold = false;
    QTimer::singleShot(0, about, [&] {
        for (QLabel *label : {about->LblApplicationName, about->LblVersion, about->LblIncludes, about->LblArtwork,
                              about->LblGreek, about->LblFrench, about->LblJapanese, about->LblRussian,
                              about->LblTurkish})
            texts << label->text();
        texts << about->EdtLame->text() << about->EdtFfmpeg->text() << about->windowTitle();
        iconShown = !about->ImgIcon->pixmap().isNull();
        bold = about->LblApplicationName->font().bold();
        for (QLineEdit *field : {about->EdtMail, about->EdtWeb, about->EdtLame, about->EdtFfmpeg, about->EdtArtwork,
                                 about->EdtGreek, about->EdtFrench, about->EdtJapanese, about->EdtRussian,
                                 about->EdtTurkish}) {
            EXPECT_TRUE(field->isReadOnly()) << field->objectName().toStdString();
            EXPECT_FALSE(field->hasFrame()) << field->objectName().toStdString();
            EXPECT_EQ(field->cursor().shape(), Qt::PointingHandCursor) << field->objectName().toStdString();
            EXPECT_EQ(field->palette().color(QPalette::Text), QColor(Qt::blue)) << field->objectName().toStdString();
            EXPECT_GE(field->width(), field->fontMetrics().horizontalAdvance(field->text()))
                << field->objectName().toStdString();
        }
        QTest::mouseDClick(about->EdtWeb, Qt::LeftButton);
        QTest::mouseDClick(about->EdtMail, Qt::LeftButton);
        QTest::mouseDClick(about->EdtLame, Qt::LeftButton);
        about->BtnOK->click();
    });
    QTimer::singleShot(20000, about, [about] { about->close(); });
    p.main->MenInfo->trigger();
    EXPECT_EQ(texts, QStringList({"Pellmore Wavorin", "Version 1.750 (12.09.2018)", "This includes:", "Artwork by:",
                                  "Greek by:", "French by:", "Japanese by:", "Russian by:", "Turkish by:",
                                  "Lame 3.99", "Ffmeg 2.3.6", "Info"}));
    EXPECT_TRUE(iconShown);
    EXPECT_TRUE(bold);
    EXPECT_EQ(p.desktop->opened,
              QList<QUrl>({about->linkTarget(about->EdtWeb), about->linkTarget(about->EdtMail),
                           about->linkTarget(about->EdtLame)}));
    EXPECT_EQ(about->linkTarget(about->EdtMail).scheme(), QString("mailto"));
    EXPECT_EQ(about->linkTarget(about->EdtWeb).scheme(), QString("https"));
}
} // namespace
