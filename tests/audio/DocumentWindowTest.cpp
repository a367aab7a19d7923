// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "WindowTestSupport.h"

#include "dialogs/ui/TFrmOptions.h"
#include "dialogs/ui/TFrmTextInput.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QToolButton>

namespace {
using DocumentWindow = ProgramFixture;

// Cancel after editing declines; the buttons carry the language's texts whatever caption and
// prompt the caller set; the next call starts from the caller's value.
TEST_F(DocumentWindow, TextInputProtocol)
{
    main->languageStore().WriteString("FrmInput.BtnOK", "Gut");
    main->languageStore().WriteString("FrmInput.BtnCancel", "Abbrechen");
    TFrmTextInput *input = main->FrmTextInput();
    input->setWindowTitle("Caller's caption");
    input->LblValue->setText("Caller's prompt");
    input->EdtValue->setText("12");
    {
        TextInputAnswer answer("99", "BtnCancel");
        EXPECT_EQ(input->exec(), QDialog::Rejected);
        EXPECT_TRUE(answer.answered());
        EXPECT_EQ(answer.title(), QString("Caller's caption"));
        EXPECT_EQ(answer.prompt(), QString("Caller's prompt"));
    }
    EXPECT_EQ(input->BtnOK->text(), QString("Gut"));
    EXPECT_EQ(input->BtnCancel->text(), QString("Abbrechen"));
    input->EdtValue->setText("13");
    TextInputAnswer again("14", "BtnOK");
    EXPECT_EQ(input->exec(), QDialog::Accepted);
    EXPECT_EQ(again.value(), QString("13"));
    EXPECT_EQ(input->EdtValue->text(), QString("14"));
}

// A new document shows the designed texts, hides its percent label and shows the stop picture;
// each play mode shows exactly its own picture, an unknown one the stop picture.
TEST_F(DocumentWindow, NewDocumentAndPlayModePictures)
{
    TFrmAudio *d = main->activeDocument();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->LblCurrentPos->text(), QString("Current position:"));
    EXPECT_EQ(d->LblTotLength->text(), QString("Length:"));
    EXPECT_EQ(d->LblStart->text(), QString("Start"));
    EXPECT_EQ(d->LblEnd->text(), QString("End"));
    EXPECT_EQ(d->BtnEndPos->toolTip(), QString("Select position"));
    EXPECT_EQ(d->LblPos->text(), QString("00:00:00.000"));
    EXPECT_EQ(d->LblPercent->text(), QString("0%"));
    EXPECT_FALSE(d->LblPercent->isVisible());
    EXPECT_EQ(d->keptTexts().failedToSave, QString("Failed to save: "));
    EXPECT_EQ(d->windowTitle(), d->document().DocumentFile.mid(d->document().DocumentFile.lastIndexOf('/') + 1));
    EXPECT_EQ(d->document().PlayMode, DocumentState::Stopped);

    const struct { int mode; QLabel *shown; } cases[] = {
        {DocumentState::Playing, d->ImgPlay}, {DocumentState::Recording, d->ImgRecord},
        {DocumentState::Paused, d->ImgPause}, {DocumentState::Stopped, d->ImgStop}, {7, d->ImgStop},
    };
    for (const auto &c : cases) {
        d->SetPlayMode(c.mode);
        EXPECT_EQ(d->document().PlayMode, c.mode);
        for (QLabel *image : {d->ImgStop, d->ImgPlay, d->ImgRecord, d->ImgPause})
            EXPECT_EQ(image->isVisible(), image == c.shown) << c.mode << " " << image->objectName().toStdString();
    }
}

// A document takes the language's texts when it is created.
TEST_F(DocumentWindow, TextsFromLanguage)
{
    main->languageStore().WriteString("FrmChild.LblTotLength", "Länge:");
    main->languageStore().WriteString("FrmChild.BtnStartPos", "Position wählen");
    main->languageStore().WriteString("FrmChild.m_aMFailedToSave", "Speichern misslungen: ");
    main->MenNewClick();
    TFrmAudio *d = main->activeDocument();
    EXPECT_EQ(d->LblTotLength->text(), QString("Länge:"));
    EXPECT_EQ(d->BtnStartPos->toolTip(), QString("Position wählen"));
    EXPECT_EQ(d->BtnEndPos->toolTip(), QString("Position wählen"));
    EXPECT_EQ(d->keptTexts().failedToSave, QString("Speichern misslungen: "));
}

// With milliseconds chosen, New resets the length and position labels to "0".
TEST_F(DocumentWindow, NewWithMilliseconds)
{
    main->FrmOptions()->ChbMilliseconds->setChecked(true);
    main->MenNewClick();
    TFrmAudio *d = main->activeDocument();
    EXPECT_EQ(d->LblPos->text(), QString("0"));
    EXPECT_EQ(d->LblPlayPos->text(), QString("0"));
    EXPECT_EQ(d->LblStartPos->text(), QString("00:00:00.000"));
}

// Each marker switch shows or hides only its own panels, in every document; new documents
// take both states.
TEST_F(DocumentWindow, MarkerSwitches)
{
    main->MenNewClick();
    const QList<TFrmAudio *> docs = main->documentWindows();
    main->MenEndPos->trigger();
    for (TFrmAudio *d : docs) {
        EXPECT_FALSE(d->PnlEndPos->isHidden());
        EXPECT_TRUE(d->PnlStartPos->isHidden());
    }
    main->MenStartPos->trigger();
    main->MenNewClick();
    TFrmAudio *third = main->activeDocument();
    EXPECT_FALSE(third->PnlStartPos->isHidden());
    EXPECT_FALSE(third->PnlEndPos->isHidden());
    main->MenEndPos->trigger();
    for (TFrmAudio *d : main->documentWindows()) {
        EXPECT_TRUE(d->PnlEndPos->isHidden());
        EXPECT_FALSE(d->PnlStartPos->isHidden());
    }
}

// A new recording never names a file that exists or that an open document names: "_2", "_3",
// … go before ".wav".
TEST_F(DocumentWindow, AutomaticNameIsFree)
{
    const QDateTime now(QDate(2024, 3, 9), QTime(14, 5, 7));
    const QString plain = main->projectFolder() + "2024-03-09/Audio_20240309_140507.wav";
    EXPECT_EQ(main->AutomaticName(now), plain);
    QDir().mkpath(main->projectFolder() + "2024-03-09");
    ASSERT_TRUE(WriteAll(plain, "taken"));
    const QString second = main->projectFolder() + "2024-03-09/Audio_20240309_140507_2.wav";
    EXPECT_EQ(main->AutomaticName(now), second);
    main->activeDocument()->document().DocumentFile = second;
    EXPECT_EQ(main->AutomaticName(now), main->projectFolder() + "2024-03-09/Audio_20240309_140507_3.wav");
}

// On a document whose device is not open, the marker dialogs offer "(0 - 0)"; a value for the
// end marker falls back to a length of 0 instead of failing, and text that is no number puts
// the start marker at 0.
TEST_F(DocumentWindow, MarkerDialogsWithoutMedia)
{
    TFrmAudio *d = main->activeDocument();
    {
        TextInputAnswer answer("500", "BtnOK");
        d->BtnEndPos->click();
        ASSERT_TRUE(answer.answered());
        EXPECT_EQ(answer.title(), QString("Input dialog"));
        EXPECT_EQ(answer.prompt(), QString("Select end marker [msec] (0 - 0)"));
        EXPECT_EQ(answer.value(), QString("0"));
    }
    EXPECT_EQ(d->TrbEndPos->value(), 0);
    {
        TextInputAnswer answer("abc", "BtnOK");
        d->BtnStartPos->click();
        EXPECT_EQ(answer.prompt(), QString("Select start marker [msec] (0 - 0)"));
    }
    EXPECT_EQ(d->TrbStartPos->value(), 0);
}
} // namespace
