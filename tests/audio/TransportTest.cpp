// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "WindowTestSupport.h"

#include "audio/MediaDevice.h"
#include "dialogs/ui/TFrmOptions.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QProcess>
#include <QProgressBar>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {
class Transport : public ProgramFixture
{
protected:
    /// A new document holding a silent WAV of the given length, opened by Open. Each call opens
    /// a file of its own, since Open brings a file that is open already to the front.
    TFrmAudio *openSound(qint64 ms)
    {
        const QString path = inst.root() + QStringLiteral("sound_%1_%2.wav").arg(ms).arg(++m_sounds);
        EXPECT_TRUE(WriteSilentWav(path, ms));
        return OpenInDocument(*main, path);
    }

    int m_sounds = 0;

    /// The play-mode picture that is showing.
    static QString picture(TFrmAudio *d)
    {
        QString shown;
        for (QLabel *image : {d->ImgStop, d->ImgPlay, d->ImgRecord, d->ImgPause}) {
            if (image->isVisible())
                shown += image->objectName();
        }
        return shown;
    }
};

// Stopped, Playing, Paused and back, as the play-mode table has it; the tool bar, the picture
// and the labels follow; Stop puts the end marker back at the end.
TEST_F(Transport, PlayPauseStop)
{
    TFrmAudio *d = openSound(3000);
    EXPECT_EQ(d->TrbEndPos->maximum(), 3000);
    EXPECT_EQ(d->TrbEndPos->value(), 3000);
    d->TrbEndPos->setValue(2500);

    main->MenPlayClick();
    EXPECT_EQ(d->document().PlayMode, DocumentState::Playing);
    EXPECT_EQ(picture(d), QString("ImgPlay"));
    EXPECT_TRUE(d->TimPlay->isActive());
    EXPECT_TRUE(d->LblPercent->isVisible());
    EXPECT_TRUE(main->BtnPause->isVisibleTo(main.get()));
    EXPECT_FALSE(main->BtnPlay->isVisibleTo(main.get()));
    ASSERT_TRUE(WaitFor([&] { return d->TrbPosition->value() > 100; }));
    EXPECT_NE(d->LblPlayPos->text(), QString("00:00:00.000"));
    EXPECT_TRUE(d->LblPercent->text().endsWith(" %"));

    main->MenPauseClick();
    EXPECT_EQ(d->document().PlayMode, DocumentState::Paused);
    EXPECT_EQ(picture(d), QString("ImgPause"));
    EXPECT_EQ(d->MdpMedia->mode(), MediaDevice::Mode::Paused);
    EXPECT_TRUE(d->TimPlay->isActive()); // the timer runs on while paused
    EXPECT_TRUE(main->BtnPlay->isVisibleTo(main.get()));
    main->MenPauseClick();
    EXPECT_EQ(d->document().PlayMode, DocumentState::Playing);
    EXPECT_EQ(d->MdpMedia->mode(), MediaDevice::Mode::Playing);
    EXPECT_TRUE(main->BtnPause->isVisibleTo(main.get()));

    main->MenStopClick();
    EXPECT_EQ(d->document().PlayMode, DocumentState::Stopped);
    EXPECT_EQ(picture(d), QString("ImgStop"));
    EXPECT_FALSE(d->TimPlay->isActive());
    EXPECT_FALSE(d->LblPercent->isVisible());
    EXPECT_EQ(d->TrbPosition->value(), 0);
    EXPECT_EQ(d->TrbEndPos->value(), 3000);
    EXPECT_EQ(d->LblPlayPos->text(), QString("00:00:00.000"));
    EXPECT_EQ(d->LblPos->text(), QString("00:00:03.000"));
    EXPECT_TRUE(main->BtnPlay->isVisibleTo(main.get()));
}

// A new document has nothing to play: "Playback failed." and it stays stopped. Pause never
// pauses a recording; Record then Stop leaves an unsaved recording.
TEST_F(Transport, RecordAndFailedPlay)
{
    TFrmAudio *d = main->activeDocument();
    {
        ModalAnswer ok({"OK"});
        main->MenPlayClick();
        ASSERT_EQ(ok.seen().size(), 1);
        EXPECT_EQ(ok.seen()[0].text, QString("Playback failed."));
        EXPECT_EQ(ok.seen()[0].title, QString("Error"));
    }
    EXPECT_EQ(d->document().PlayMode, DocumentState::Stopped);

    main->MenRecordClick();
    EXPECT_EQ(d->document().PlayMode, DocumentState::Recording);
    EXPECT_EQ(picture(d), QString("ImgRecord"));
    EXPECT_TRUE(d->document().Modified);
    EXPECT_TRUE(d->TimRecord->isActive());
    EXPECT_TRUE(QFileInfo(QFileInfo(d->document().DocumentFile).path()).isDir()); // the date folder
    main->MenPauseClick();
    EXPECT_EQ(d->document().PlayMode, DocumentState::Recording);
    EXPECT_EQ(d->MdpMedia->mode(), MediaDevice::Mode::Recording);
    ASSERT_TRUE(WaitFor([&] { return d->document().RecordedMs >= 300; }));
    EXPECT_EQ(d->LblPos->text(), main->TimeLabelText(d->document().RecordedMs));

    main->MenStopClick();
    EXPECT_EQ(d->document().PlayMode, DocumentState::Stopped);
    EXPECT_FALSE(d->TimRecord->isActive());
    EXPECT_TRUE(d->document().Modified);
    EXPECT_GE(d->MdpMedia->length(), 250);
    EXPECT_EQ(d->TrbEndPos->maximum(), d->MdpMedia->length());
}

// Record on a document opened from an MP3 records into the same path with ".wav" and leaves
// the MP3 alone.
TEST_F(Transport, RecordOnMp3Document)
{
    const QString wav = inst.root() + "take.wav";
    const QString mp3 = inst.root() + "take.mp3";
    ASSERT_TRUE(WriteSilentWav(wav, 1000));
    QProcess lame;
    lame.start(inst.programFolder() + "bin/lame", {"--quiet", wav, mp3});
    ASSERT_TRUE(lame.waitForFinished(30000));
    ASSERT_TRUE(QFile::remove(wav));
    const QByteArray before = ReadAll(mp3);
    TFrmAudio *d = OpenInDocument(*main, mp3);
    main->MenRecordClick();
    EXPECT_EQ(d->document().PlayMode, DocumentState::Recording);
    EXPECT_EQ(d->document().DocumentFile, wav);
    EXPECT_EQ(d->document().WorkingFile, wav);
    EXPECT_EQ(d->MdpMedia->fileName(), wav);
    ASSERT_TRUE(WaitFor([&] { return d->document().RecordedMs >= 200; }));
    ASSERT_TRUE(main->SaveDocument(d));
    EXPECT_GE(SoundMs(wav), 150);
    EXPECT_EQ(ReadAll(mp3), before);
}

// Record on a playing document switches the playback timer off, so the new recording runs on.
TEST_F(Transport, RecordWhilePlaying)
{
    TFrmAudio *d = openSound(3000);
    main->MenPlayClick();
    ASSERT_TRUE(d->TimPlay->isActive());
    main->MenRecordClick();
    EXPECT_FALSE(d->TimPlay->isActive());
    EXPECT_EQ(d->document().PlayMode, DocumentState::Recording);
    ASSERT_TRUE(WaitFor([&] { return d->document().RecordedMs >= 200; }));
    EXPECT_EQ(d->document().PlayMode, DocumentState::Recording);
    EXPECT_EQ(d->MdpMedia->mode(), MediaDevice::Mode::Recording);
    main->MenStopClick();
}

// A recording shows no position of the playback before it: the position bars and "Current
// position:" read 0 from Record on, whether it was playing, paused or stopped somewhere.
TEST_F(Transport, RecordingShowsNoEarlierPosition)
{
    for (const char *before : {"playing", "paused", "moved"}) {
        SCOPED_TRACE(before);
        TFrmAudio *d = openSound(5000);
        if (QByteArray(before) == "moved") {
            d->TrbPosition->setValue(2000);
        } else {
            main->MenPlayClick();
            ASSERT_TRUE(WaitFor([&] { return d->TrbPosition->value() > 300; }));
            if (QByteArray(before) == "paused")
                main->MenPauseClick();
        }
        ASSERT_GT(d->TrbPosition->value(), 0);
        main->MenRecordClick();
        ASSERT_EQ(d->document().PlayMode, DocumentState::Recording);
        ASSERT_TRUE(WaitFor([&] { return d->document().RecordedMs >= 300; }));
        EXPECT_EQ(d->TrbPosition->value(), 0);
        EXPECT_EQ(d->PrbPosition->value(), 0);
        EXPECT_EQ(d->LblPlayPos->text(), QString("00:00:00.000"));
        EXPECT_EQ(d->MdpMedia->mode(), MediaDevice::Mode::Recording);
        main->MenStopClick();
    }
}

// Play on a recording document is refused without a message: the recording runs on and its
// timer with it, and the take holds every captured sample.
TEST_F(Transport, PlayDuringRecordingLeavesItAlone)
{
    TFrmAudio *d = main->activeDocument();
    main->MenRecordClick();
    ASSERT_TRUE(WaitFor([&] { return d->document().RecordedMs >= 300; }));
    ModalAnswer ok({"OK"});
    main->MenPlayClick();
    main->BtnPlay->click();
    ASSERT_TRUE(WaitFor([&] { return d->document().RecordedMs >= 800; }));
    EXPECT_TRUE(ok.seen().isEmpty());
    EXPECT_EQ(d->document().PlayMode, DocumentState::Recording);
    EXPECT_EQ(d->MdpMedia->mode(), MediaDevice::Mode::Recording);
    EXPECT_TRUE(d->TimRecord->isActive());
    EXPECT_FALSE(d->TimPlay->isActive());
    EXPECT_FALSE(d->LblPercent->isVisible());
    EXPECT_TRUE(main->BtnPlay->isVisibleTo(main.get()));
    main->MenStopClick();
    EXPECT_TRUE(ok.seen().isEmpty());
    EXPECT_GE(d->MdpMedia->length(), 750);
    ASSERT_TRUE(main->SaveDocument(d));
    const ReadSound take = ReadBack(d->document().DocumentFile);
    ASSERT_TRUE(take.ok);
    EXPECT_EQ(CounterBreak(take.samples), -1);
    EXPECT_GE(take.frames * 1000 / take.sampleRate, 750);
}

// The playback timer's end rules: a document under 100 ms stops at the first tick without a
// percent; a short one ends past 100 %; the markers keep their places at the natural end.
TEST_F(Transport, EndOfPlayback)
{
    TFrmAudio *tiny = openSound(80);
    main->MenPlayClick();
    ASSERT_TRUE(WaitFor([&] { return tiny->document().PlayMode == DocumentState::Stopped; }));
    EXPECT_EQ(tiny->LblPercent->text(), QString("0%"));

    TFrmAudio *shortOne = openSound(150);
    main->MenPlayClick();
    ASSERT_TRUE(WaitFor([&] { return shortOne->document().PlayMode == DocumentState::Stopped; }));
    EXPECT_EQ(shortOne->LblPercent->text(), QString("150 %"));

    TFrmAudio *d = openSound(2000);
    d->TrbStartPos->setValue(300);
    d->TrbEndPos->setValue(700);
    PositionSpan span(d);
    main->MenPlayClick();
    ASSERT_TRUE(WaitFor([&] { return d->document().PlayMode == DocumentState::Stopped; }));
    EXPECT_GE(span.lowest, 300);
    EXPECT_EQ(span.highest, 700);
    EXPECT_EQ(d->TrbStartPos->value(), 300);
    EXPECT_EQ(d->TrbEndPos->value(), 700);
    EXPECT_EQ(d->LblEndPos->text(), QString("00:00:00.700"));
    // The user's Stop puts the end marker back at the end.
    main->MenStopClick();
    EXPECT_EQ(d->TrbEndPos->value(), 2000);
}

// "Always loop playback" starts again from the start marker each time, until Stop.
TEST_F(Transport, LoopPlayback)
{
    main->FrmOptions()->ChbPlaybackLoop->setChecked(true);
    TFrmAudio *d = openSound(300);
    d->TrbStartPos->setValue(100);
    int restarts = 0;
    int last = 0;
    QObject::connect(d->TrbPosition, &QSlider::valueChanged, d, [&](int v) {
        if (v > 0 && v < last)
            ++restarts;
        if (v > 0)
            last = v;
    });
    main->MenPlayClick();
    ASSERT_TRUE(WaitFor([&] { return restarts >= 2; }));
    EXPECT_EQ(d->document().PlayMode, DocumentState::Playing);
    EXPECT_EQ(d->TrbStartPos->value(), 100);
    main->MenStopClick();
    // A loop that went on would start playing again within a tick or two.
    WaitFor([&] { return d->document().PlayMode != DocumentState::Stopped || d->TimPlay->isActive(); }, 200);
    EXPECT_EQ(d->document().PlayMode, DocumentState::Stopped);
    EXPECT_FALSE(d->TimPlay->isActive());
}

// With a recording limit of 0 every recording ends at its first tick, and Record next starts
// the following one.
TEST_F(Transport, RecordLimitZero)
{
    // The finished documents stay, so that the first one can be looked at.
    main->FrmOptions()->ChbAutoClose->setChecked(false);
    main->FrmOptions()->ChbRecordLimit->setChecked(true);
    main->FrmOptions()->EdtRecordLimit->setText("0");
    TFrmAudio *d = main->activeDocument();
    int ticks = 0;
    QObject::connect(d->TimRecord, &QTimer::timeout, d, [&] { ++ticks; });
    main->MenRecordClick();
    ASSERT_TRUE(WaitFor([&] { return d->document().PlayMode != DocumentState::Recording; }));
    // A timer left running would tick again within 50 ms.
    WaitFor([&] { return ticks > 1; }, 150);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(d->TimRecord->isActive());
    EXPECT_EQ(d->MdpMedia->mode(), MediaDevice::Mode::Stopped);
    EXPECT_GE(main->documentWindows().size(), 2);
    main->FrmOptions()->ChbRecordLimit->setChecked(false);
    main->MenStopClick();
}

// Moving the position bar while playing plays on from there; Play on a paused document goes
// on from the bar's position to the end of the sound, past the end marker.
TEST_F(Transport, PositionBarAndPausedPlay)
{
    TFrmAudio *d = openSound(3000);
    d->TrbEndPos->setValue(1000);
    main->MenPlayClick();
    ASSERT_TRUE(WaitFor([&] { return d->TrbPosition->value() > 0; }));
    d->TrbPosition->setValue(2000);
    EXPECT_EQ(d->MdpMedia->mode(), MediaDevice::Mode::Playing);
    EXPECT_GE(d->MdpMedia->position(), 2000);

    main->MenPauseClick();
    ASSERT_EQ(d->document().PlayMode, DocumentState::Paused);
    d->TrbPosition->setValue(2500);
    EXPECT_EQ(d->MdpMedia->position(), 2500);
    PositionSpan span(d);
    main->MenPlayClick();
    EXPECT_EQ(d->document().PlayMode, DocumentState::Playing);
    EXPECT_GE(d->MdpMedia->position(), 2500);
    ASSERT_TRUE(WaitFor([&] { return d->document().PlayMode == DocumentState::Stopped; }));
    EXPECT_EQ(span.highest, 3000);
}

// A playback timer that finds its device closed stops the document with "Internal error.
// Playback stopped."
TEST_F(Transport, PlaybackTimerFailure)
{
    TFrmAudio *d = openSound(3000);
    main->MenPlayClick();
    ModalAnswer ok({"OK"});
    d->MdpMedia->close();
    ASSERT_TRUE(WaitFor([&] { return ok.seen().size() == 1 && d->document().PlayMode == DocumentState::Stopped; }));
    EXPECT_EQ(ok.seen()[0].text, QString("Internal error. Playback stopped."));
    EXPECT_FALSE(d->TimPlay->isActive());
}

// The device's notice of a save that Record next started clears the changed flag and, with
// "Close files automatically" on, closes the window without a question.
TEST_F(Transport, SaveNoticeClosesDocument)
{
    TFrmAudio *d = main->activeDocument();
    const QString file = d->document().DocumentFile;
    main->MenRecordClick();
    ASSERT_TRUE(WaitFor([&] { return d->document().RecordedMs >= 200; }));
    main->MenStopClick();
    ASSERT_TRUE(main->FrmOptions()->ChbAutoClose->isChecked());
    ASSERT_TRUE(d->document().saveWithNotice());
    ModalAnswer none({"Cancel"});
    ASSERT_TRUE(WaitFor([&] { return main->documentWindows().isEmpty(); }));
    EXPECT_TRUE(none.seen().isEmpty());
    EXPECT_GE(SoundMs(file), 150);
}

// The marker dialogs: the prompt names the length; the same value and Cancel change nothing,
// a value beyond the length stops at the end, and text that is no number gives the length for
// the end marker.
TEST_F(Transport, MarkerDialogs)
{
    TFrmAudio *d = openSound(10000);
    auto answer = [&](QToolButton *button, const QString &text, const QString &which) {
        TextInputAnswer input(text, which);
        button->click();
        EXPECT_TRUE(input.answered());
        return input.prompt();
    };
    EXPECT_EQ(answer(d->BtnEndPos, "4000", "BtnOK"), QString("Select end marker [msec] (0 - 10000)"));
    EXPECT_EQ(d->TrbEndPos->value(), 4000);
    EXPECT_EQ(d->LblEndPos->text(), QString("00:00:04.000"));
    answer(d->BtnEndPos, "4000", "BtnOK");
    EXPECT_EQ(d->TrbEndPos->value(), 4000);
    answer(d->BtnEndPos, "100", "BtnCancel");
    EXPECT_EQ(d->TrbEndPos->value(), 4000);
    answer(d->BtnEndPos, "25000", "BtnOK");
    EXPECT_EQ(d->TrbEndPos->value(), 10000);
    answer(d->BtnEndPos, "500", "BtnOK");
    answer(d->BtnEndPos, "later", "BtnOK");
    EXPECT_EQ(d->TrbEndPos->value(), 10000);

    EXPECT_EQ(answer(d->BtnStartPos, "1500", "BtnOK"), QString("Select start marker [msec] (0 - 10000)"));
    EXPECT_EQ(d->TrbStartPos->value(), 1500);
    answer(d->BtnStartPos, "soon", "BtnOK");
    EXPECT_EQ(d->TrbStartPos->value(), 0);
}

// The Play/Pause button follows the active document: a stopped one shows Play, the playing
// one Pause.
TEST_F(Transport, PlayButtonFollowsActiveDocument)
{
    TFrmAudio *playing = openSound(5000);
    main->MenPlayClick();
    main->MenNewClick();
    TFrmAudio *stopped = main->activeDocument();
    EXPECT_EQ(main->activeDocument(), stopped);
    EXPECT_TRUE(main->BtnPlay->isVisibleTo(main.get()));
    EXPECT_FALSE(main->BtnPause->isVisibleTo(main.get()));
    const int tab = main->documentWindows().indexOf(playing);
    QTest::mouseClick(main->PgcWindows, Qt::LeftButton, {}, main->PgcWindows->tabRect(tab).center());
    EXPECT_EQ(main->activeDocument(), playing);
    EXPECT_TRUE(main->BtnPause->isVisibleTo(main.get()));
    EXPECT_FALSE(main->BtnPlay->isVisibleTo(main.get()));
    main->MenStopClick();
}

// Closing a recorded, unsaved document asks "Save changes to " with its file: Cancel keeps
// it with its timers off, No leaves no file behind, Yes writes the file.
TEST_F(Transport, CloseRecordedDocument)
{
    TFrmAudio *d = main->activeDocument();
    const QString file = d->document().DocumentFile;
    main->MenRecordClick();
    ASSERT_TRUE(WaitFor([&] { return d->document().RecordedMs >= 200; }));
    {
        ModalAnswer cancel({"Cancel"});
        main->MenCloseClick();
        ASSERT_EQ(cancel.seen().size(), 1);
        EXPECT_EQ(cancel.seen()[0].text, "Save changes to " + file);
        EXPECT_EQ(cancel.seen()[0].title, QString("Confirmation"));
    }
    ASSERT_EQ(main->documentWindows().size(), 1);
    EXPECT_FALSE(d->TimRecord->isActive());
    {
        ModalAnswer no({"No"});
        main->MenCloseClick();
        ASSERT_TRUE(WaitFor([&] { return main->documentWindows().isEmpty(); }));
    }
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(QDir(QFileInfo(file).path()).entryList(QDir::Files | QDir::Hidden), QStringList());

    main->MenNewClick();
    TFrmAudio *e = main->activeDocument();
    const QString kept = e->document().DocumentFile;
    main->MenRecordClick();
    ASSERT_TRUE(WaitFor([&] { return e->document().RecordedMs >= 300; }));
    {
        ModalAnswer yes({"Yes"});
        main->MenCloseClick();
        ASSERT_TRUE(WaitFor([&] { return main->documentWindows().isEmpty(); }));
    }
    EXPECT_GE(SoundMs(kept), 250);
}

// "Close all" asks once for every changed document, each naming its own file.
TEST_F(Transport, CloseAllAsksEachChanged)
{
    TFrmAudio *first = main->activeDocument();
    main->MenRecordClick();
    main->MenNewClick();
    TFrmAudio *second = main->activeDocument();
    main->MenRecordClick();
    main->MenNewClick(); // unchanged: closes without a question
    ASSERT_TRUE(WaitFor([&] { return second->document().RecordedMs >= 100; }));
    const QStringList files = {first->document().DocumentFile, second->document().DocumentFile};
    ModalAnswer no({"No", "No"});
    main->MenCloseAllClick();
    ASSERT_TRUE(WaitFor([&] { return main->documentWindows().isEmpty(); }));
    ASSERT_EQ(no.seen().size(), 2);
    QStringList asked = {no.seen()[0].text, no.seen()[1].text};
    asked.sort();
    EXPECT_EQ(asked, (QStringList{"Save changes to " + files[0], "Save changes to " + files[1]}));
}
} // namespace
