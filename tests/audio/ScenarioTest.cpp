// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "WindowTestSupport.h"

#include "audio/MediaDevice.h"

#include <QDate>
#include <QLabel>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <sndfile.h>

namespace {
using Scenario = ProgramFixture;

// As a new user would, by the keys: Ctrl+R records into the first document, Ctrl+I stops,
// Ctrl+S saves a WAV of the template's format and of the recorded length into the project
// folder's date folder, and Ctrl+P plays it from the start marker to the end marker; the tab
// row, the picture, the labels and the Play/Pause button follow.
TEST_F(Scenario, RecordStopSavePlayByKeys)
{
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    TFrmAudio *d = main->activeDocument();
    ASSERT_NE(d, nullptr);
    const QString file = d->document().DocumentFile;
    const QString dateFolder = main->projectFolder() + QDate::currentDate().toString("yyyy-MM-dd") + "/";
    EXPECT_TRUE(file.startsWith(dateFolder)) << file.toStdString();
    ASSERT_EQ(main->PgcWindows->count(), 1);
    EXPECT_EQ(main->PgcWindows->tabText(0), file.mid(dateFolder.size()));

    QTest::keyClick(main.get(), Qt::Key_R, Qt::ControlModifier);
    ASSERT_EQ(d->document().PlayMode, DocumentState::Recording);
    EXPECT_TRUE(d->ImgRecord->isVisible());
    ASSERT_TRUE(WaitFor([&] { return d->document().RecordedMs >= 1500; }));
    EXPECT_EQ(d->LblPos->text(), main->TimeLabelText(d->document().RecordedMs));

    QTest::keyClick(main.get(), Qt::Key_I, Qt::ControlModifier);
    ASSERT_EQ(d->document().PlayMode, DocumentState::Stopped);
    EXPECT_TRUE(d->ImgStop->isVisible());
    const qint32 recorded = d->document().RecordedMs;

    QTest::keyClick(main.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(d->document().Modified);
    const ReadSound saved = ReadBack(file, false);
    const ReadSound recordingTemplate = ReadBack(inst.programFolder() + "bin/main.wav", false);
    EXPECT_EQ(saved.sampleRate, recordingTemplate.sampleRate);
    EXPECT_EQ(saved.channels, recordingTemplate.channels);
    // The sample type is the template's; the header may be the extensible form of WAV.
    EXPECT_EQ(saved.format & SF_FORMAT_SUBMASK, recordingTemplate.format & SF_FORMAT_SUBMASK);
    EXPECT_TRUE((saved.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_WAV
                || (saved.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_WAVEX)
        << std::hex << saved.format;
    const qint64 savedMs = SoundMs(file);
    EXPECT_LE(std::abs(savedMs - recorded), 100) << savedMs << " vs " << recorded;
    EXPECT_EQ(main->PgcWindows->tabText(0), file.mid(dateFolder.size()));
    EXPECT_EQ(d->MdpMedia->fileName(), file);

    d->TrbStartPos->setValue(300);
    d->TrbEndPos->setValue(900);
    PositionSpan span(d);
    QTest::keyClick(main.get(), Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(d->document().PlayMode, DocumentState::Playing);
    EXPECT_TRUE(d->ImgPlay->isVisible());
    EXPECT_TRUE(main->BtnPause->isVisibleTo(main.get()));
    EXPECT_FALSE(main->BtnPlay->isVisibleTo(main.get()));
    ASSERT_TRUE(WaitFor([&] { return d->document().PlayMode == DocumentState::Stopped; }));
    EXPECT_GE(span.lowest, 300);
    EXPECT_EQ(span.highest, 900);
    EXPECT_TRUE(main->BtnPlay->isVisibleTo(main.get()));
    EXPECT_EQ(d->LblPlayPos->text(), QString("00:00:00.000"));
}
} // namespace
