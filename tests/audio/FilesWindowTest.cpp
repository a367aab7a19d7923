// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// Open, import, drops, recent files, Save as and the three save paths, in the whole program on
// the virtual sound card, with the real tools.
#include "FileDialogAnswer.h"
#include "MessageAnswers.h"
#include "WindowTestSupport.h"

#include "audio/MediaDevice.h"
#include "converter/ui/TFrmProgress.h"
#include "dialogs/ui/TFrmOptions.h"
#include "files/TypeLists.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <sndfile.h>
#include <sys/mount.h>

namespace {
class Files : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        QDir().mkpath(folder());
    }

    QString folder() const { return inst.root() + "music/"; }
    QString bin() const { return inst.programFolder() + "bin/"; }
    QString temp() const { return main->tempFolder(); }

    QString tone(const QString &name, double seconds, double hz = 440)
    {
        const QString path = folder() + name;
        QDir().mkpath(FolderOf(path));
        EXPECT_TRUE(MakeTone(path, seconds, hz));
        return path;
    }
    /// A file made from a tone by one of the program's tools; args around IN and OUT.
    QString encoded(const QString &name, double seconds, const QString &tool, double hz = 440)
    {
        const QString wav = tone(name + ".source.wav", seconds, hz);
        const QString out = folder() + name;
        QStringList args;
        if (tool == "lame")
            args = {"--quiet", wav, out};
        else if (tool == "oggenc")
            args = {"-Q", wav, "-o", out};
        else
            args = {"-v", "quiet", "-i", wav, "-y", out};
        QProcess process;
        process.start(bin() + tool, args);
        EXPECT_TRUE(process.waitForFinished(30000));
        QFile::remove(wav);
        EXPECT_TRUE(QFileInfo::exists(out)) << out.toStdString();
        return out;
    }
    /// Replaces a tool of the program folder by one of the test doubles.
    void useToolDouble(const QString &tool, const QString &script)
    {
        QFile::remove(bin() + tool);
        ASSERT_TRUE(QFile::copy(QStringLiteral(WAVORIN_TEST_DATA_DIR) + "tool-doubles/" + script, bin() + tool));
        QFile::setPermissions(bin() + tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString tabCaption(TFrmAudio *d) const
    {
        return main->PgcWindows->tabText(main->documentWindows().indexOf(d));
    }
    QStringList recentCaptions() const
    {
        QStringList captions;
        for (QAction *item : main->MenRecent->actions()) {
            if (item->isSeparator())
                break;
            captions << item->text();
        }
        return captions;
    }
    QAction *recentItem(const QString &path) const
    {
        for (QAction *item : main->MenRecent->actions()) {
            if (item->toolTip() == path)
                return item;
        }
        return nullptr;
    }
    static QStringList texts(const MessageAnswers &answers)
    {
        QStringList all;
        for (const auto &seen : answers.seen())
            all << seen.text;
        return all;
    }
};

// Ctrl+O shows the open dialog with the open types and opens the chosen WAV: caption, tab,
// names, device open and stopped, markers over the whole sound, its length shown, not
// modified, at the top of the recent files. Opening the same path again only brings its
// document to the front; the same file spelt with a doubled separator is another document.
TEST_F(Files, OpenByDialogAndOpenTwice)
{
    const QString wav = tone("take one.wav", 1.5);
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    {
        FileDialogAnswer answer(wav);
        QTest::keyClick(main.get(), Qt::Key_O, Qt::ControlModifier);
        ASSERT_EQ(answer.seen().size(), 1);
        EXPECT_EQ(answer.seen()[0].filters, FilterTextToNameFilters(BuildOpenFilter("Audio files")));
    }
    ASSERT_EQ(main->documentWindows().size(), 2);
    TFrmAudio *d = main->activeDocument();
    ASSERT_EQ(d, main->documentWindows().last());
    EXPECT_EQ(d->document().DocumentFile, wav);
    EXPECT_EQ(d->document().WorkingFile, wav);
    EXPECT_EQ(d->windowTitle(), QString("take one.wav"));
    EXPECT_EQ(tabCaption(d), QString("take one.wav"));
    EXPECT_TRUE(d->document().DeviceOpen);
    EXPECT_TRUE(d->MdpMedia->isOpen());
    EXPECT_FALSE(d->document().Modified);
    EXPECT_EQ(d->document().PlayMode, DocumentState::Stopped);
    EXPECT_TRUE(d->ImgStop->isVisible());
    for (QSlider *bar : {d->TrbStartPos, d->TrbPosition, d->TrbEndPos})
        EXPECT_EQ(bar->maximum(), 1500);
    EXPECT_EQ(d->TrbEndPos->value(), 1500);
    EXPECT_EQ(d->TrbStartPos->value(), 0);
    EXPECT_EQ(d->LblPos->text(), QString("00:00:01.500"));
    EXPECT_EQ(d->LblEndPos->text(), QString("00:00:01.500"));
    EXPECT_EQ(d->LblPlayPos->text(), QString("00:00:00.000"));
    EXPECT_EQ(d->document().RecordedMs, 1500);
    EXPECT_EQ(main->RecentFiles(), QStringList({wav}));
    EXPECT_EQ(recentCaptions(), QStringList({"take one.wav"}));

    main->MdiArea->activateNextSubWindow();
    ASSERT_NE(main->activeDocument(), d);
    EXPECT_TRUE(main->OpenFile(wav));
    EXPECT_EQ(main->documentWindows().size(), 2);
    EXPECT_EQ(main->PgcWindows->currentIndex(), 1);

    const QString doubled = folder() + "/take one.wav";
    EXPECT_TRUE(main->OpenFile(doubled));
    EXPECT_EQ(main->documentWindows().size(), 3);
    EXPECT_EQ(main->RecentFiles(), QStringList({doubled, wav}));
}

// With "View time in milliseconds" the lengths are plain numbers and the positions "0".
TEST_F(Files, OpenShowsMilliseconds)
{
    main->FrmOptions()->ChbMilliseconds->setChecked(true);
    ASSERT_TRUE(main->OpenFile(tone("short.wav", 0.25)));
    TFrmAudio *d = main->activeDocument();
    EXPECT_EQ(d->LblPos->text(), QString("250"));
    EXPECT_EQ(d->LblEndPos->text(), QString("250"));
    EXPECT_EQ(d->LblPlayPos->text(), QString("0"));
    EXPECT_EQ(d->LblStartPos->text(), QString("0"));
}

// Another type is imported into the temporary folder while the status window says so; the
// document is the temporary WAV, listed as such in the recent files.
TEST_F(Files, ImportOggIntoTemporaryFolder)
{
    const QString ogg = encoded("a b.ogg", 2.0, "oggenc");
    ASSERT_TRUE(main->OpenFile(ogg));
    TFrmAudio *d = main->activeDocument();
    const QString target = temp() + "a b.wav";
    EXPECT_EQ(d->document().DocumentFile, target);
    EXPECT_EQ(d->document().WorkingFile, target);
    EXPECT_EQ(d->windowTitle(), QString("a b.wav"));
    EXPECT_NEAR(SoundMs(target), 2000, 30);
    EXPECT_NEAR(d->TrbEndPos->maximum(), 2000, 30);
    EXPECT_EQ(main->FrmProgress()->LblFile->text(), ogg);
    EXPECT_EQ(main->FrmProgress()->LblDest->text(), QString("Sound import of a b.ogg... WAV-convert..."));
    EXPECT_FALSE(main->FrmProgress()->isVisible());
    EXPECT_EQ(main->RecentFiles(), QStringList({target}));
}

// A FLAC written as a stream holds no sample count (its length reads as unknown); imported, it
// becomes a WAV of its true length.
TEST_F(Files, ImportFlacOfUnknownLength)
{
    const QString wav = tone("streamed.source.wav", 2.0);
    const QString flac = folder() + "streamed.flac";
    QProcess ffmpeg;
    ffmpeg.setStandardOutputFile(flac);
    ffmpeg.start(bin() + "ffmpeg", {"-v", "quiet", "-i", wav, "-f", "flac", "pipe:1"});
    ASSERT_TRUE(ffmpeg.waitForFinished(30000));
    const QByteArray bytes = ReadAll(flac);
    ASSERT_GT(bytes.size(), 42);
    // STREAMINFO's 36-bit sample count is 0: unknown.
    EXPECT_EQ(bytes.at(21) & 0x0f, 0) << bytes.mid(8, 34).toHex().toStdString();
    EXPECT_EQ(bytes.mid(22, 4), QByteArray(4, 0)) << bytes.mid(8, 34).toHex().toStdString();
    MessageAnswers answers;
    ASSERT_TRUE(main->OpenFile(flac)) << texts(answers).join("|").toStdString();
    TFrmAudio *d = main->activeDocument();
    EXPECT_NEAR(d->MdpMedia->length(), 2000, 30);
    EXPECT_NEAR(d->TrbEndPos->maximum(), 2000, 30);
    EXPECT_EQ(d->LblPos->text(), main->TimeLabelText(qint32(d->MdpMedia->length())));
}

// Two imports of one name from different folders never share the temporary WAV while the
// first document is open: the second goes to a_2.wav and the first keeps its sound. Once the
// first is closed its name is free, and a new import asks before replacing the file.
TEST_F(Files, ImportsOfOneNameNeverShareAFile)
{
    const QString ogg = encoded("one/a.ogg", 1.0, "oggenc");
    const QString flac = encoded("two/a.flac", 2.0, "ffmpeg");
    MessageAnswers answers({"Yes", "Yes"});
    ASSERT_TRUE(main->OpenFile(ogg));
    TFrmAudio *first = main->activeDocument();
    ASSERT_TRUE(main->OpenFile(flac));
    TFrmAudio *second = main->activeDocument();
    EXPECT_EQ(first->document().WorkingFile, temp() + "a.wav");
    EXPECT_EQ(second->document().WorkingFile, temp() + "a_2.wav");
    EXPECT_NEAR(SoundMs(temp() + "a.wav"), 1000, 30);
    EXPECT_NEAR(SoundMs(temp() + "a_2.wav"), 2000, 30);
    EXPECT_NEAR(first->MdpMedia->length(), 1000, 30);
    EXPECT_TRUE(texts(answers).isEmpty()) << texts(answers).join("|").toStdString();

    first->close();
    ASSERT_TRUE(main->OpenFile(flac));
    EXPECT_EQ(main->activeDocument()->document().WorkingFile, temp() + "a.wav");
    EXPECT_EQ(texts(answers), QStringList({"The file '" + temp() + "a.wav' does already exist. Overwrite it?"}));
    EXPECT_NEAR(SoundMs(temp() + "a.wav"), 2000, 30);
}

// Files that cannot be opened say "Failed to open: " with the path and leave an empty window
// whose tab names the file, its device closed and no file of its own: Play plays nothing,
// Record writes nothing anywhere, Save says it failed, and the window closes without a
// question. Files of other types that cannot be imported say "Failed to convert: " and leave
// no window.
TEST_F(Files, FilesThatCannotBeOpened)
{
    const QByteArray none;
    const struct { const char *name; bool exists; QByteArray bytes; bool import; } cases[] = {
        {"missing.wav", false, none, false},
        {"empty.wav", true, "", false},
        {"broken header.wav", true, QByteArray("RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00garbage", 27), false},
        {"text.mp3", true, "This is a text, not a sound, although its name says MP3.\n", false},
        {"few.mp3", true, "\xff\xfb\x90", false},
        {"Track01.cda", true, QByteArray("RIFF\x24\x00\x00\x00" "CDDAfmt ", 16), false},
        {"missing.ogg", false, none, true},
        {"text.ogg", true, "This is a text, not a sound.\n", true},
        {"empty.flac", true, "", true},
    };
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(folder());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder() + c.name;
        if (c.exists)
            WriteAll(path, c.bytes);
        const int before = main->documentWindows().size();
        const QStringList filesBefore = QDir(folder()).entryList(QDir::Files | QDir::Hidden);
        MessageAnswers answers({"OK", "OK", "OK", "OK"});
        EXPECT_FALSE(main->OpenFile(path));
        if (c.import) {
            EXPECT_EQ(texts(answers), QStringList({"Failed to convert: " + path}));
            EXPECT_EQ(main->documentWindows().size(), before);
            continue;
        }
        ASSERT_EQ(texts(answers).size(), 1);
        EXPECT_EQ(texts(answers)[0], "Failed to open: " + path);
        ASSERT_EQ(main->documentWindows().size(), before + 1);
        TFrmAudio *d = main->activeDocument();
        EXPECT_EQ(tabCaption(d), QString(c.name));
        EXPECT_FALSE(d->document().DeviceOpen);
        EXPECT_FALSE(d->MdpMedia->isOpen());
        EXPECT_TRUE(d->document().DocumentFile.isEmpty());
        EXPECT_TRUE(main->RecentFiles().isEmpty());

        main->MenPlayClick();
        EXPECT_EQ(d->document().PlayMode, DocumentState::Stopped);
        EXPECT_FALSE(d->MdpMedia->isOpen());
        main->MenRecordClick();
        EXPECT_EQ(d->document().PlayMode, DocumentState::Stopped);
        EXPECT_FALSE(d->document().Modified);
        main->MenPauseClick();
        main->MenStopClick();
        main->MenSaveClick();
        d->TrbPosition->setValue(100);
        EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), filesBefore);
        EXPECT_EQ(texts(answers).size(), 4) << texts(answers).join("|").toStdString();
        EXPECT_EQ(texts(answers).last(), QString("Failed to save: "));
        d->close();
        EXPECT_EQ(main->documentWindows().size(), before);
        EXPECT_EQ(texts(answers).size(), 4);
    }
    QDir::setCurrent(cwd);
}

// Files dropped from a file manager open in the drop's order when their type is a converter
// type; CD audio, 3GP, names without extension and addresses that are no local files are
// passed over without a word.
TEST_F(Files, DroppedFiles)
{
    const QString wav = tone("a.wav", 0.5);
    const QString ogg = encoded("b.ogg", 0.5, "oggenc");
    const QString cda = folder() + "Track01.cda";
    const QString gp = folder() + "c.3gp";
    const QString bare = folder() + "noext";
    for (const QString &other : {cda, gp, bare})
        WriteAll(other, "x");
    MessageAnswers answers;
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(cda), QUrl::fromLocalFile(ogg), QUrl::fromLocalFile(gp),
                  QUrl::fromLocalFile(wav), QUrl::fromLocalFile(bare), QUrl("https://example.org/d.mp3")});
    const QPoint at = main->MdiArea->geometry().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(main.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(main.get(), &drop);
    ASSERT_TRUE(WaitFor([&] { return main->documentWindows().size() == 3; }, 20000));
    EXPECT_EQ(main->documentWindows()[1]->document().DocumentFile, temp() + "b.wav");
    EXPECT_EQ(main->documentWindows()[2]->document().DocumentFile, wav);
    QTest::qWait(50);
    EXPECT_EQ(main->documentWindows().size(), 3);
    EXPECT_TRUE(answers.seen().isEmpty());

    QMimeData remote;
    remote.setUrls({QUrl("https://example.org/d.mp3")});
    QDragEnterEvent remoteEnter(at, Qt::CopyAction, &remote, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(main.get(), &remoteEnter);
    EXPECT_FALSE(remoteEnter.isAccepted());
}

// The Recent submenu lists opened files newest first; an item opens its file (moving it to
// the top); an item whose file was deleted does nothing and stays; "Deactivate" freezes the
// list for this run only; "Clear" empties it; a 21st file pushes the oldest out.
TEST_F(Files, RecentMenu)
{
    const QString a = tone("a.wav", 0.2);
    const QString b = tone("b&c.wav", 0.2);
    const QString gone = tone("gone.wav", 0.2);
    for (const QString &path : {gone, a, b})
        ASSERT_TRUE(main->OpenFile(path));
    EXPECT_EQ(main->RecentFiles(), QStringList({b, a, gone}));
    EXPECT_EQ(recentCaptions(), QStringList({"b&&c.wav", "a.wav", "gone.wav"}));
    for (TFrmAudio *d : main->documentWindows().mid(1)) {
        ModalAnswer no({"No"});
        d->close();
    }
    ASSERT_EQ(main->documentWindows().size(), 1);

    recentItem(a)->trigger();
    ASSERT_EQ(main->documentWindows().size(), 2);
    EXPECT_EQ(main->activeDocument()->document().DocumentFile, a);
    EXPECT_EQ(main->RecentFiles(), QStringList({a, b, gone}));

    QFile::remove(gone);
    MessageAnswers answers;
    recentItem(gone)->trigger();
    EXPECT_EQ(main->documentWindows().size(), 2);
    EXPECT_EQ(main->RecentFiles(), QStringList({a, b, gone}));
    EXPECT_TRUE(answers.seen().isEmpty());

    main->MenDeactivate->trigger();
    ASSERT_TRUE(main->MenDeactivate->isChecked());
    ASSERT_TRUE(main->OpenFile(b));
    EXPECT_EQ(main->RecentFiles(), QStringList({a, b, gone}));
    main->MenDeactivate->trigger();

    main->MenClear->trigger();
    EXPECT_TRUE(main->RecentFiles().isEmpty());
    EXPECT_EQ(main->MenRecent->actions().size(), 3);

    for (int i = 0; i < 20; ++i)
        main->AddRecentFile(folder() + QString("old%1.wav").arg(i), false);
    ASSERT_TRUE(main->OpenFile(tone("twenty-first.wav", 0.2)));
    EXPECT_EQ(main->RecentFiles().size(), 20);
    EXPECT_EQ(main->RecentFiles().first(), folder() + "twenty-first.wav");
    EXPECT_FALSE(main->RecentFiles().contains(folder() + "old19.wav"));
    EXPECT_EQ(main->MenRecent->actions().size(), 23);
}

// Choosing a type in the save dialog rewrites the name box's extension; Cancel saves nothing.
TEST_F(Files, SaveDialogTypeChange)
{
    TFrmAudio *d = main->activeDocument();
    const QString name = d->document().DocumentFile;
    FileDialogAnswer answer({{QString(), 2}});
    main->MenSaveAsClick();
    ASSERT_EQ(answer.seen().size(), 1);
    EXPECT_EQ(answer.seen()[0].filters, FilterTextToNameFilters(BuildSaveFilter()));
    EXPECT_EQ(answer.seen()[0].nameShown, FileNameOf(name));
    EXPECT_EQ(answer.seen()[0].nameAfterType, NameWithoutExtension(name) + ".ogg");
    EXPECT_EQ(d->document().DocumentFile, name);
    EXPECT_FALSE(QFileInfo::exists(name));
    EXPECT_TRUE(main->RecentFiles().isEmpty());
}

// Save as another MP3 of a document opened from an MP3 copies the file byte for byte, renames
// the window and opens the device on the copy; the tab keeps its caption.
TEST_F(Files, CopyPath)
{
    const QString mp3 = encoded("song.mp3", 1.0, "lame");
    ASSERT_TRUE(main->OpenFile(mp3));
    TFrmAudio *d = main->activeDocument();
    const QString copy = folder() + "copy of song.mp3";
    FileDialogAnswer answer(copy);
    main->MenSaveAsClick();
    EXPECT_EQ(ReadAll(copy), ReadAll(mp3));
    EXPECT_EQ(d->windowTitle(), QString("copy of song.mp3"));
    EXPECT_EQ(tabCaption(d), QString("song.mp3"));
    EXPECT_EQ(d->MdpMedia->fileName(), copy);
    EXPECT_TRUE(d->MdpMedia->isOpen());
    EXPECT_EQ(d->document().WorkingFile, copy);
    EXPECT_EQ(main->RecentFiles().first(), copy);

    // Saving onto itself leaves the file as it is.
    main->MenSaveClick();
    EXPECT_EQ(ReadAll(copy), ReadAll(mp3));
    EXPECT_TRUE(d->MdpMedia->isOpen());
}

// A copy that cannot be written says "Failed to save: " with the path and keeps the device,
// the working file and the caption on the file the document had.
TEST_F(Files, FailedCopyKeepsTheDocument)
{
    const QString mp3 = encoded("song.mp3", 1.0, "lame");
    ASSERT_TRUE(main->OpenFile(mp3));
    TFrmAudio *d = main->activeDocument();
    const QString target = folder() + "removed folder/song.mp3";
    d->document().DocumentFile = target;
    MessageAnswers answers({"OK"});
    main->MenSaveClick();
    EXPECT_EQ(texts(answers), QStringList({"Failed to save: " + target}));
    EXPECT_EQ(d->MdpMedia->fileName(), mp3);
    EXPECT_TRUE(d->MdpMedia->isOpen());
    EXPECT_TRUE(d->document().DeviceOpen);
    EXPECT_EQ(d->document().WorkingFile, mp3);
    EXPECT_EQ(d->windowTitle(), QString("song.mp3"));
    EXPECT_FALSE(QFileInfo::exists(target));
    // A failed save still lists its target.
    EXPECT_EQ(main->RecentFiles().first(), target);
}

// An export whose tool fails half-way, or is stopped from the status window, says "Failed to
// save: " with the target; the existing target stays whole, no partial file is left beside it,
// and the document keeps its working file, captions, modified flag and device.
TEST_F(Files, FailedExportKeepsTheDocumentAndTheTarget)
{
    const struct { const char *double_; bool stop; } cases[] = {
        {"fails-after-partial-output.sh", false},
        {"lame-slow.sh", true},
    };
    const QString wav = tone("take.wav", 1.0);
    ASSERT_TRUE(main->OpenFile(wav));
    TFrmAudio *d = main->activeDocument();
    const QString target = folder() + "take.mp3";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.double_);
        useToolDouble("lame", c.double_);
        WriteAll(target, "the old MP3, whole");
        const QStringList before = QDir(folder()).entryList(QDir::Files | QDir::Hidden);
        for (const QString &left : QDir(temp()).entryList({"*.mp3"}, QDir::Files))
            QFile::remove(temp() + left);
        MessageAnswers answers({"Yes", "OK"});
        QTimer stopper;
        if (c.stop) {
            // Stop once the overwrite question is answered and the encoder has begun its output.
            stopper.setInterval(20);
            QObject::connect(&stopper, &QTimer::timeout, [&] {
                if (main->FrmProgress()->isVisible() && answers.seen().size() == 1
                    && !QDir(temp()).entryList({"*.mp3"}, QDir::Files).isEmpty()) {
                    stopper.stop();
                    main->FrmProgress()->BtnStop->click();
                }
            });
            stopper.start();
        }
        FileDialogAnswer answer(target, 1);
        main->MenSaveAsClick();
        EXPECT_EQ(texts(answers), QStringList({"The file '" + target + "' does already exist. Overwrite it?",
                                               "Failed to save: " + target}));
        EXPECT_EQ(ReadAll(target), QByteArray("the old MP3, whole"));
        EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), before);
        EXPECT_EQ(d->document().DocumentFile, target);
        EXPECT_EQ(d->document().WorkingFile, wav);
        EXPECT_EQ(d->windowTitle(), QString("take.wav"));
        EXPECT_EQ(tabCaption(d), QString("take.wav"));
        EXPECT_FALSE(d->document().Modified);
        EXPECT_TRUE(d->MdpMedia->isOpen());
        EXPECT_EQ(d->MdpMedia->fileName(), wav);
    }
}

// An export to a disk that runs full, or to one that takes no files, says "Failed to save: "
// and leaves the target there whole and the document as it was; so does a WAV save.
TEST_F(Files, ExportToAFullOrReadOnlyDisk)
{
    const QString wav = tone("long take.wav", 10.0);
    ASSERT_TRUE(main->OpenFile(wav));
    TFrmAudio *d = main->activeDocument();
    const QByteArray old(20 * 1024, 'o');
    for (bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "full");
        SmallDisk disk(64 * 1024);
        if (!disk.mounted())
            GTEST_SKIP() << "no rights to mount a small disk here";
        const QString target = disk.path() + "long take.mp3";
        ASSERT_TRUE(WriteAll(target, old));
        if (readOnly)
            ASSERT_EQ(::mount("tmpfs", QFile::encodeName(disk.path()).constData(), "tmpfs",
                              MS_REMOUNT | MS_RDONLY, nullptr), 0);
        d->document().DocumentFile = target;
        MessageAnswers answers({"Yes", "OK"});
        main->MenSaveClick();
        ASSERT_EQ(texts(answers).size(), 2) << texts(answers).join("|").toStdString();
        EXPECT_EQ(texts(answers)[1], "Failed to save: " + target);
        EXPECT_FALSE(answers.seen()[1].reason.isEmpty());
        EXPECT_EQ(ReadAll(target), old);
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"long take.mp3"}));
        EXPECT_EQ(d->document().WorkingFile, wav);
        EXPECT_EQ(d->windowTitle(), QString("long take.wav"));
        EXPECT_TRUE(d->MdpMedia->isOpen());
    }
    // The WAV save on such a disk alike: the document stays on its file, under its caption.
    SmallDisk disk(64 * 1024);
    const QString target = disk.path() + "copy.wav";
    d->document().DocumentFile = target;
    MessageAnswers answers({"OK"});
    main->MenSaveClick();
    EXPECT_EQ(texts(answers), QStringList({"Failed to save: " + target}));
    EXPECT_EQ(d->document().WorkingFile, wav);
    EXPECT_EQ(d->windowTitle(), QString("long take.wav"));
    EXPECT_EQ(tabCaption(d), QString("long take.wav"));
}

// A recording that was never saved, saved as MP3, is written to its WAV first and then
// exported with the options' tags and bitrate: the MP3 holds the recording, and nothing is left
// unsaved.
TEST_F(Files, ExportOfANewRecording)
{
    main->FrmOptions()->EdtArtist->setText(QStringLiteral("Chamber Choir"));
    main->FrmOptions()->EdtAlbum->setText(QStringLiteral("Rehearsals"));
    main->FrmOptions()->EdtYear->setText(QStringLiteral("2026"));
    main->FrmOptions()->CbbBitrate->setCurrentText(QStringLiteral("128"));
    TFrmAudio *d = main->activeDocument();
    main->Record(d);
    ASSERT_EQ(d->document().PlayMode, DocumentState::Recording);
    ASSERT_TRUE(WaitFor([&] { return d->document().RecordedMs >= 1500; }));
    main->Stop(d);
    const qint32 recorded = d->document().RecordedMs;
    const QString wav = d->document().WorkingFile;
    const QString mp3 = folder() + "take.mp3";
    MessageAnswers answers({"OK"});
    FileDialogAnswer answer(mp3);
    main->MenSaveAsClick();
    EXPECT_EQ(texts(answers), QStringList());
    ASSERT_TRUE(QFileInfo::exists(mp3));
    // The encoder's priming and padding add at most a few frames of 1152 samples.
    EXPECT_NEAR(SoundMs(mp3), recorded, 150);
    EXPECT_NEAR(SoundMs(wav), recorded, 100);
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                 QStringLiteral("format_tags=artist,album,date:stream=bit_rate"), QStringLiteral("-of"),
                 QStringLiteral("default=noprint_wrappers=1"), mp3});
    ASSERT_TRUE(probe.waitForFinished(30000));
    const QString seen = QString::fromUtf8(probe.readAllStandardOutput());
    EXPECT_TRUE(seen.contains(QStringLiteral("TAG:artist=Chamber Choir"))) << seen.toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("TAG:album=Rehearsals"))) << seen.toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("TAG:date=2026"))) << seen.toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("bit_rate=128000"))) << seen.toStdString();
    EXPECT_FALSE(d->document().Modified);
    EXPECT_EQ(d->document().WorkingFile, mp3);
    EXPECT_EQ(d->windowTitle(), QString("take.mp3"));
    EXPECT_EQ(tabCaption(d), QString("take.mp3"));
    d->close();
    EXPECT_EQ(texts(answers), QStringList());
    EXPECT_TRUE(QFileInfo::exists(wav));
}

// Files named on the command line open as documents the way Open opens them, WAV and MP3
// directly and the others imported; names with blanks, quotes, "$(...)", a leading "-" (after
// "--"), a newline or other letters are files like any other and run nothing.
TEST_F(Files, CommandLineFiles)
{
    closeProgram();
    main.reset();
    const QStringList names = {"a.wav", "b.mp3", "-dash.wav", "with blank.ogg", "quote\"d.wav",
                               "$(touch pwned).ogg", "new\nline.wav", "Grüße.flac"};
    QStringList args = {"--"};
    for (const QString &name : names) {
        const QString ext = ExtensionOf(name);
        if (ext == ".wav")
            tone(name, 0.3);
        else
            encoded(name, 0.3, ext == ".mp3" ? "lame" : ext == ".ogg" ? "oggenc" : "ffmpeg");
        args << name;
    }
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(folder());
    main = std::make_unique<TFrmMain>(inst.programFolder(), args);
    QDir::setCurrent(inst.root());
    MessageAnswers answers;
    main->show();
    ASSERT_TRUE(WaitFor([&] { return main->documentWindows().size() == 1 + names.size(); }, 60000));
    QDir::setCurrent(cwd);
    for (int i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        const TFrmAudio *d = main->documentWindows()[i + 1];
        const QString ext = ExtensionOf(names[i]);
        const bool direct = ext == ".wav" || ext == ".mp3";
        EXPECT_EQ(d->document().DocumentFile,
                  direct ? folder() + names[i] : temp() + NameWithoutExtension(names[i]) + ".wav");
        EXPECT_TRUE(d->MdpMedia->isOpen());
        EXPECT_NEAR(d->MdpMedia->length(), 300, 60);
    }
    EXPECT_TRUE(answers.seen().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder() + "pwned"));
    EXPECT_FALSE(QFileInfo::exists(inst.root() + "pwned"));
    EXPECT_EQ(main->commandLineFiles().first(), folder() + "a.wav");
}
} // namespace
