// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "FileDialogAnswer.h"
#include "WindowTestSupport.h"

#include "audio/MediaDevice.h"
#include "dialogs/ui/TFrmOptions.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QProcess>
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

namespace {
// The tags and bit rate ffprobe finds in a file: "key=value" lines of its format section.
QString Probe(const QString &program, const QString &file)
{
    QProcess ffprobe;
    ffprobe.start(program + "bin/ffprobe",
                  {"-v", "quiet", "-show_entries", "stream=bit_rate:format_tags=title,artist,album,date",
                   "-of", "default=noprint_wrappers=1", file});
    ffprobe.waitForFinished(20000);
    return QString::fromUtf8(ffprobe.readAllStandardOutput());
}

QAction *RecentItem(TFrmMain &main, const QString &path)
{
    for (QAction *item : main.MenRecent->actions()) {
        if (item->toolTip() == path)
            return item;
    }
    return nullptr;
}

// As a new user would, with real files: Ctrl+O opens a WAV, an MP3 made by lame and an OGG made
// by oggenc (imported); each plays between its markers. Save as with the MP3 type writes an MP3
// with the options' tags and bit rate; Save as WAV of the MP3 document writes a WAV of the
// MP3's length within one frame. The Recent submenu lists the files newest first, survives a
// restart, and its items open them.
TEST_F(Scenario, OpenPlaySaveAsAndRecent)
{
    const QString folder = inst.root() + "my music/";
    QDir().mkpath(folder);
    const QString wav = folder + "tone.wav";
    ASSERT_TRUE(MakeTone(wav, 3.0, 440));
    const QString mp3 = folder + "tone.mp3";
    const QString ogg = folder + "tone.ogg";
    QProcess tool;
    tool.start(inst.programFolder() + "bin/lame", {"--quiet", wav, mp3});
    ASSERT_TRUE(tool.waitForFinished(30000));
    tool.start(inst.programFolder() + "bin/oggenc", {"-Q", wav, "-o", ogg});
    ASSERT_TRUE(tool.waitForFinished(30000));

    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    QList<TFrmAudio *> opened;
    for (const QString &file : {wav, mp3, ogg}) {
        SCOPED_TRACE(file.toStdString());
        FileDialogAnswer answer(file);
        QTest::keyClick(main.get(), Qt::Key_O, Qt::ControlModifier);
        ASSERT_EQ(answer.seen().size(), 1);
        // The dialog gone, the keys go to the main window again.
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        TFrmAudio *d = main->activeDocument();
        ASSERT_EQ(main->documentWindows().size(), opened.size() + 2);
        opened << d;
        EXPECT_NEAR(d->TrbEndPos->maximum(), 3000, 60);
        d->TrbStartPos->setValue(500);
        d->TrbEndPos->setValue(1500);
        PositionSpan span(d);
        QTest::keyClick(main.get(), Qt::Key_P, Qt::ControlModifier);
        ASSERT_EQ(d->document().PlayMode, DocumentState::Playing);
        ASSERT_TRUE(WaitFor([&] { return d->document().PlayMode == DocumentState::Stopped; }));
        EXPECT_GE(span.lowest, 500);
        EXPECT_EQ(span.highest, 1500);
    }
    const QString imported = main->tempFolder() + "tone.wav";
    EXPECT_EQ(opened[2]->document().DocumentFile, imported);

    TFrmOptions *options = main->FrmOptions();
    options->EdtArtist->setText("Ann Artist");
    options->EdtAlbum->setText("First \"Album\"");
    options->EdtYear->setText("2024");
    options->CbbBitrate->setEditText("128");
    main->MdiArea->setActiveSubWindow(opened[0]);
    const QString tagged = folder + "tagged take.mp3";
    {
        FileDialogAnswer answer(tagged, 1);
        main->MenSaveAsClick();
        ASSERT_EQ(answer.seen().size(), 1);
        EXPECT_EQ(answer.seen()[0].nameAfterType, QString("tone.mp3"));
    }
    const QString probe = Probe(inst.programFolder(), tagged);
    EXPECT_TRUE(probe.contains("TAG:title=tagged take")) << probe.toStdString();
    EXPECT_TRUE(probe.contains("TAG:artist=Ann Artist")) << probe.toStdString();
    EXPECT_TRUE(probe.contains("TAG:album=First \"Album\"")) << probe.toStdString();
    EXPECT_TRUE(probe.contains("TAG:date=2024")) << probe.toStdString();
    EXPECT_TRUE(probe.contains("bit_rate=128000")) << probe.toStdString();
    EXPECT_EQ(opened[0]->windowTitle(), QString("tagged take.mp3"));

    main->MdiArea->setActiveSubWindow(opened[1]);
    const QString decoded = folder + "from mp3.wav";
    {
        FileDialogAnswer answer(decoded, 0);
        main->MenSaveAsClick();
    }
    const ReadSound fromMp3 = ReadBack(decoded, false);
    const ReadSound original = ReadBack(mp3, false);
    ASSERT_TRUE(fromMp3.ok && original.ok);
    EXPECT_LE(std::abs(fromMp3.frames - original.frames), 1152) << fromMp3.frames << " vs " << original.frames;

    const QStringList recent = {decoded, tagged, imported, mp3, wav};
    EXPECT_EQ(main->RecentFiles(), recent);
    closeProgram();
    startProgram();
    EXPECT_EQ(main->RecentFiles(), recent);
    QAction *item = RecentItem(*main, wav);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QString("tone.wav"));
    item->trigger();
    ASSERT_EQ(main->documentWindows().size(), 2);
    EXPECT_EQ(main->activeDocument()->document().DocumentFile, wav);
    EXPECT_EQ(main->RecentFiles().first(), wav);
}
} // namespace
