// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// Record next in the program, on the virtual sound card: a running recording cut into a series
// of files by the key, the button and the limit, their names, the save of each finished file,
// its MP3, and what goes wrong on the way.
#include "WindowTestSupport.h"

#include "audio/MediaDevice.h"
#include "converter/PendingConversions.h"
#include "converter/ui/TFrmFilePool.h"
#include "dialogs/ui/TFrmOptions.h"
#include "files/TypeLists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMdiArea>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTabBar>
#include <QTest>
#include <QTime>
#include <QTimer>
#include <QToolButton>

namespace {
class RecordNext : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        options()->ChbAutoClose->setChecked(true);
        options()->ChbAutoMP3->setChecked(false);
        options()->ChbUseFilePool->setChecked(false);
        options()->ChbRecordLimit->setChecked(false);
        // The keys are the main window's shortcuts.
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    }

    TFrmOptions *options() const { return main->FrmOptions(); }

    void setPool(const QString &text) { main->FrmFilePool()->MemPool->setPlainText(text); }

    QString dateFolder() const
    {
        return main->projectFolder() + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + "/";
    }

    /// Waits until the active document has recorded ms, and returns it.
    TFrmAudio *recordedFor(int ms)
    {
        TFrmAudio *d = main->activeDocument();
        EXPECT_TRUE(WaitFor([&] { return d->document().RecordedMs >= ms; }, ms + 5000));
        return d;
    }

    /// Presses F4 and returns the new active document, which records.
    TFrmAudio *pressF4()
    {
        TFrmAudio *before = main->activeDocument();
        QTest::keyClick(main.get(), Qt::Key_F4);
        TFrmAudio *next = main->activeDocument();
        EXPECT_NE(next, before);
        EXPECT_EQ(next->document().PlayMode, DocumentState::Recording);
        return next;
    }

    /// Waits until no finished document of the series is left open.
    bool finishedWindowsClosed(int left = 1)
    {
        return WaitFor([&] { return main->documentWindows().size() == left; }, 10000);
    }

    /// The samples of the files, one after the other.
    static std::vector<short> joined(const QStringList &files)
    {
        std::vector<short> all;
        for (const QString &file : files) {
            const std::vector<short> samples = ReadBack(file).samples;
            EXPECT_FALSE(samples.empty()) << file.toStdString();
            all.insert(all.end(), samples.begin(), samples.end());
        }
        return all;
    }

    QStringList wavFiles() const { return QDir(dateFolder()).entryList({"*.wav"}, QDir::Files, QDir::Name); }
};

// As a new user would: Ctrl+R, F4 three times a second apart, Ctrl+I. Four WAV files in the
// date folder, the pool's two names on the second and third and automatic names on the first
// and the fourth; with "Close files automatically" the finished windows close without a
// question; joined, the files hold the captured counter without a gap or a repeat.
TEST_F(RecordNext, SeriesByKeys)
{
    options()->ChbUseFilePool->setChecked(true);
    setPool("Intro\nMain part");
    ModalAnswer questions({"Cancel", "Cancel"});
    QStringList files{main->activeDocument()->document().DocumentFile};
    QTest::keyClick(main.get(), Qt::Key_R, Qt::ControlModifier);
    for (int i = 0; i < 3; ++i) {
        recordedFor(1000);
        TFrmAudio *next = pressF4();
        files << next->document().DocumentFile;
    }
    recordedFor(300);
    QTest::keyClick(main.get(), Qt::Key_I, Qt::ControlModifier);
    QTest::keyClick(main.get(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(finishedWindowsClosed());
    EXPECT_TRUE(questions.seen().isEmpty());
    EXPECT_TRUE(main->FrmFilePool()->MemPool->toPlainText().isEmpty());

    ASSERT_EQ(files.size(), 4);
    EXPECT_EQ(files[1], dateFolder() + "Intro.wav");
    EXPECT_EQ(files[2], dateFolder() + "Main part.wav");
    for (const QString &automatic : {files[0], files[3]}) {
        EXPECT_TRUE(FileNameOf(automatic).startsWith("Audio_")) << automatic.toStdString();
        EXPECT_EQ(FolderOf(automatic), dateFolder());
    }
    QStringList expected;
    for (const QString &file : files)
        expected << FileNameOf(file);
    expected.sort();
    EXPECT_EQ(wavFiles(), expected);
    EXPECT_TRUE(HiddenFiles(dateFolder()).isEmpty());
    // About a second each: the record clock and the captured samples may differ by a tick on a
    // busy machine.
    for (int i = 0; i < 3; ++i)
        EXPECT_GE(SoundMs(files[i]), 1000 - DocumentState::TimerInterval) << i;
    EXPECT_EQ(CounterBreak(joined(files)), -1);
}

// The tool button does what F4 does; with a pool name the new window's caption shows the
// pool's name and its tab the automatic name. Without "Close files automatically" the
// finished window stays, stopped, saved, with nothing to ask when it closes.
TEST_F(RecordNext, ButtonPoolCaptionAndFinishedWindowStaying)
{
    options()->ChbAutoClose->setChecked(false);
    options()->ChbUseFilePool->setChecked(true);
    setPool("Take one");
    main->MenRecordClick();
    TFrmAudio *first = recordedFor(300);
    main->BtnRecordNext->click();
    TFrmAudio *next = main->activeDocument();
    ASSERT_NE(next, first);
    EXPECT_EQ(next->document().PlayMode, DocumentState::Recording);
    EXPECT_EQ(next->windowTitle(), QString("Take one.wav"));
    EXPECT_TRUE(main->PgcWindows->tabText(main->PgcWindows->currentIndex()).startsWith("Audio_"));

    ASSERT_TRUE(WaitFor([&] { return !first->document().Modified; }));
    EXPECT_EQ(first->document().PlayMode, DocumentState::Stopped);
    EXPECT_FALSE(first->document().DeviceOpen);
    EXPECT_FALSE(first->document().AwaitingSaveNotice);
    EXPECT_EQ(main->documentWindows().size(), 2);
    EXPECT_GE(SoundMs(first->document().DocumentFile), 300);
    ModalAnswer none({"Cancel"});
    first->close();
    EXPECT_TRUE(finishedWindowsClosed());
    EXPECT_TRUE(none.seen().isEmpty());
    // A later Play opens the saved file again.
    main->MenStopClick();
    EXPECT_EQ(next->document().PlayMode, DocumentState::Stopped);
}

// A finished window closed before its save is confirmed asks nothing, and its file keeps the
// take.
TEST_F(RecordNext, FinishedWindowClosedWhileSaving)
{
    options()->ChbAutoClose->setChecked(false);
    main->MenRecordClick();
    TFrmAudio *first = recordedFor(500);
    const QString file = first->document().DocumentFile;
    pressF4();
    ASSERT_TRUE(first->document().AwaitingSaveNotice);
    ModalAnswer none({"Cancel"});
    first->close();
    ASSERT_TRUE(finishedWindowsClosed());
    EXPECT_TRUE(none.seen().isEmpty());
    EXPECT_GE(SoundMs(file), 500);
}

// With "Limit recording to" 2 s, one Ctrl+R and 21 s of waiting give ten files of 2 s each and
// an eleventh that is still recording. Each file is as long as its document counted when it
// reached the limit, within one timer tick (the count itself follows the clock, which a busy
// machine may let run past the limit); joined, they hold every captured sample once.
TEST_F(RecordNext, SeriesByTheLimit)
{
    // The finished documents stay, to be asked what they counted.
    options()->ChbAutoClose->setChecked(false);
    options()->ChbRecordLimit->setChecked(true);
    options()->EdtRecordLimit->setText("2");
    QList<TFrmAudio *> series;
    main->MenRecordClick();
    // Each new document of the series is the active one once it records.
    ASSERT_TRUE(WaitFor(
        [&] {
            TFrmAudio *d = main->activeDocument();
            if (d->document().PlayMode == DocumentState::Recording && !series.contains(d))
                series << d;
            return series.size() == 11;
        },
        30000));
    TFrmAudio *last = series.last();
    EXPECT_EQ(main->activeDocument(), last);
    EXPECT_EQ(last->document().PlayMode, DocumentState::Recording);
    main->MenStopClick();
    ASSERT_TRUE(main->SaveDocument(last));
    ASSERT_TRUE(WaitFor([&] { return !series[9]->document().Modified; }));
    QStringList files;
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        const AudioDocument &d = series[i]->document();
        files << d.DocumentFile;
        if (i == 10)
            break;
        EXPECT_FALSE(d.Modified);
        EXPECT_GE(d.RecordedMs, 2000);
        EXPECT_NEAR(SoundMs(d.DocumentFile), d.RecordedMs, DocumentState::TimerInterval);
    }
    EXPECT_EQ(CounterBreak(joined(files)), -1);
}

// Record next on a document that was never recorded creates the date folder and nothing
// else.
TEST_F(RecordNext, DocumentNotOpen)
{
    QDir(dateFolder()).removeRecursively();
    main->MenRecordNextClick();
    EXPECT_TRUE(QFileInfo(dateFolder()).isDir());
    EXPECT_EQ(main->documentWindows().size(), 1);
    EXPECT_TRUE(wavFiles().isEmpty());
}

// No two recordings of a series get one file: two Record nexts within one second, a pool
// name given twice, and a pool name of a file that is already there all give free names, and
// the file that was there keeps its content.
TEST_F(RecordNext, NamesNeverCollide)
{
    options()->ChbUseFilePool->setChecked(true);
    ASSERT_TRUE(QDir().mkpath(dateFolder()));
    ASSERT_TRUE(WriteAll(dateFolder() + "Old.wav", "old"));
    setPool("Same\nSame\nOld");
    main->MenRecordClick();
    QStringList files{main->activeDocument()->document().DocumentFile};
    for (int i = 0; i < 3; ++i)
        files << pressF4()->document().DocumentFile;
    // The pool is empty now: automatic names, all within one second.
    ASSERT_TRUE(WaitFor([] { return QTime::currentTime().msec() < 300; }, 2000));
    const QTime second = QTime::currentTime();
    files << pressF4()->document().DocumentFile;
    files << pressF4()->document().DocumentFile;
    ASSERT_EQ(QTime::currentTime().second(), second.second());
    EXPECT_EQ(files[1], dateFolder() + "Same.wav");
    EXPECT_EQ(files[2], dateFolder() + "Same_2.wav");
    EXPECT_EQ(files[3], dateFolder() + "Old_2.wav");
    EXPECT_EQ(QSet<QString>(files.begin(), files.end()).size(), files.size()) << files.join('\n').toStdString();
    recordedFor(200);
    main->MenStopClick();
    ASSERT_TRUE(main->SaveDocument(main->activeDocument()));
    ASSERT_TRUE(finishedWindowsClosed());
    EXPECT_EQ(ReadAll(dateFolder() + "Old.wav"), QByteArray("old"));
    EXPECT_EQ(CounterBreak(joined(files)), -1);
}

// A pool line that no file name can hold gives the automatic name, the user is told, the
// line is used up, and the recording goes on.
TEST_F(RecordNext, PoolLineNoFileNameCanHold)
{
    options()->ChbUseFilePool->setChecked(true);
    setPool("Side A/B\nNext");
    main->MenRecordClick();
    recordedFor(200);
    ModalAnswer ok({"OK"});
    TFrmAudio *next = pressF4();
    ASSERT_EQ(ok.seen().size(), 1);
    EXPECT_EQ(ok.seen()[0].text, QString("Record next failed."));
    EXPECT_TRUE(ok.seen()[0].reason.contains("Side A/B")) << ok.seen()[0].reason.toStdString();
    EXPECT_TRUE(FileNameOf(next->document().DocumentFile).startsWith("Audio_"));
    EXPECT_EQ(FolderOf(next->document().DocumentFile), dateFolder());
    EXPECT_EQ(next->document().PlayMode, DocumentState::Recording);
    EXPECT_EQ(main->FrmFilePool()->MemPool->toPlainText(), QString("Next"));
}

// A finished file that cannot be saved (a folder has taken its name) shows "Record next
// failed." and keeps its take: the window stays open with Modified set although "Close files
// automatically" is on, the side file stays, and the next recording goes on. Once the name is
// free again the take saves, and nothing of the signal is lost.
TEST_F(RecordNext, FailedSaveKeepsTheTake)
{
    main->MenRecordClick();
    TFrmAudio *first = recordedFor(500);
    const QString file = first->document().DocumentFile;
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkdir(file));
    ModalAnswer ok({"OK"});
    TFrmAudio *next = pressF4();
    ASSERT_TRUE(WaitFor([&] { return ok.seen().size() == 1; }));
    EXPECT_EQ(ok.seen()[0].text, QString("Record next failed."));
    EXPECT_FALSE(ok.seen()[0].reason.isEmpty());
    // The window would close within the notice's turn of the event loop.
    WaitFor([&] { return main->documentWindows().size() < 2; }, 300);
    ASSERT_EQ(main->documentWindows().size(), 2);
    EXPECT_TRUE(first->document().Modified);
    EXPECT_FALSE(first->document().AwaitingSaveNotice);
    EXPECT_EQ(HiddenFiles(dateFolder()).size(), 2); // the take's and the running recording's
    EXPECT_EQ(next->document().PlayMode, DocumentState::Recording);
    EXPECT_EQ(next->MdpMedia->mode(), MediaDevice::Mode::Recording);

    recordedFor(300);
    main->MenStopClick();
    ASSERT_TRUE(main->SaveDocument(next));
    ASSERT_TRUE(QDir().rmdir(file));
    ASSERT_TRUE(main->SaveDocument(first));
    EXPECT_FALSE(first->document().Modified);
    EXPECT_GE(SoundMs(file), 500);
    EXPECT_TRUE(HiddenFiles(dateFolder()).isEmpty());
    EXPECT_EQ(CounterBreak(joined({file, next->document().DocumentFile})), -1);
}

/// Reads the tags of a sound file with ffprobe.
QMap<QString, QString> Tags(const QString &path)
{
    QProcess probe;
    probe.start("ffprobe", {"-v", "error", "-show_entries", "format_tags", "-of", "default=nw=1", path});
    probe.waitForFinished(30000);
    QMap<QString, QString> tags;
    for (const QString &line : QString::fromUtf8(probe.readAllStandardOutput()).split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (line.startsWith("TAG:") && eq > 0)
            tags.insert(line.mid(4, eq - 4).toLower(), line.mid(eq + 1));
    }
    return tags;
}

// With "Create MP3s" on each finished WAV becomes an MP3 with the options' title, tags and
// bitrate, and the WAV goes; the running recording stays a WAV.
TEST_F(RecordNext, FinishedFilesBecomeMp3s)
{
    options()->ChbAutoMP3->setChecked(true);
    options()->EdtArtist->setText("-x \"$(id)\"");
    options()->EdtAlbum->setText("Rehearsal");
    options()->EdtYear->setText("2024");
    options()->CbbBitrate->setCurrentText("128");
    main->MenRecordClick();
    QStringList files{main->activeDocument()->document().DocumentFile};
    for (int i = 0; i < 2; ++i) {
        recordedFor(500);
        main->BtnRecordNext->click();
        files << main->activeDocument()->document().DocumentFile;
    }
    ASSERT_TRUE(finishedWindowsClosed());
    ASSERT_TRUE(WaitFor([&] { return main->UpdatePendingConversions(); }, 30000));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const QString mp3 = PathWithoutExtension(files[i]) + ".mp3";
        EXPECT_FALSE(QFileInfo::exists(files[i]));
        const QMap<QString, QString> tags = Tags(mp3);
        EXPECT_EQ(tags.value("title"), NameWithoutExtension(files[i]));
        EXPECT_EQ(tags.value("artist"), QString("-x \"$(id)\""));
        EXPECT_EQ(tags.value("album"), QString("Rehearsal"));
        EXPECT_EQ(tags.value("date"), QString("2024"));
    }
    EXPECT_TRUE(QFileInfo::exists(files[2]));
    EXPECT_FALSE(QFileInfo::exists(PathWithoutExtension(files[2]) + ".mp3"));
}

// A finished document that is no WAV file (opened from an MP3) is left out of the background
// encoding: the MP3 is neither handed to the encoder as its own input and output nor deleted.
TEST_F(RecordNext, FinishedMp3DocumentIsNotEncoded)
{
    options()->ChbAutoMP3->setChecked(true);
    const QString wav = inst.root() + "song.wav";
    const QString mp3 = inst.root() + "song.mp3";
    ASSERT_TRUE(WriteSilentWav(wav, 1000));
    QProcess lame;
    lame.start(inst.programFolder() + "bin/lame", {"--quiet", wav, mp3});
    ASSERT_TRUE(lame.waitForFinished(30000));
    ASSERT_TRUE(QFile::remove(wav));
    const QByteArray before = ReadAll(mp3);
    TFrmAudio *d = OpenInDocument(*main, mp3);
    main->activateWindow();
    main->MdiArea->setActiveSubWindow(d);
    ASSERT_EQ(main->activeDocument(), d);
    const int windows = main->documentWindows().size();
    pressF4();
    ASSERT_TRUE(finishedWindowsClosed(windows));
    EXPECT_TRUE(main->pendingConversions().isEmpty());
    EXPECT_TRUE(main->UpdatePendingConversions());
    EXPECT_EQ(ReadAll(mp3), before);
}

// A failing encoder leaves the finished WAV in place, its pair still pending.
TEST_F(RecordNext, FailedEncoderKeepsTheWav)
{
    const QString lame = inst.programFolder() + "bin/lame";
    ASSERT_TRUE(QFile::remove(lame));
    ASSERT_TRUE(QFile::copy(QStringLiteral(WAVORIN_TEST_DATA_DIR "tool-doubles/fails-after-partial-output.sh"), lame));
    options()->ChbAutoMP3->setChecked(true);
    main->MenRecordClick();
    TFrmAudio *first = recordedFor(300);
    const QString file = first->document().DocumentFile;
    pressF4();
    ASSERT_TRUE(finishedWindowsClosed());
    PendingConversions &pending = main->pendingConversions();
    ASSERT_TRUE(WaitFor([&] { return pending.count() == 1 && pending.runningEncoders() == 0; }, 10000));
    EXPECT_FALSE(main->UpdatePendingConversions());
    EXPECT_GE(SoundMs(file), 300);
}
} // namespace
