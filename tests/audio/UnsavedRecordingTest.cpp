// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// A recorded take is never lost behind the user's back: Record asks before it replaces an
// unsaved take, and a disk that fills up stops the recording with a reason and leaves the
// document's file as it was.
#include "WindowTestSupport.h"

#include "audio/MediaDevice.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <cerrno>
#include <cstring>

namespace {
using UnsavedRecording = ProgramFixture;

QString FolderOf(const QString &file)
{
    return QFileInfo(file).path();
}

struct RecordAgainCase
{
    const char *name;
    bool stoppedFirst; ///< the first take was stopped before Record, or is still running
    const char *answer;
    bool recordingAfter;  ///< a new take runs afterwards
    bool firstTakeSaved;  ///< the document's file holds the first take afterwards
};

// Record on a document with an unsaved take asks "Save changes to " with its file first, as
// closing does: Cancel changes nothing (a running take runs on), No starts a new take and
// drops the first, Yes saves the first take and then starts a new one.
TEST_F(UnsavedRecording, RecordAsksBeforeReplacingTheTake)
{
    const RecordAgainCase cases[] = {
        {"recording, Cancel", false, "Cancel", true, false},
        {"recording, No", false, "No", true, false},
        {"recording, Yes", false, "Yes", true, true},
        {"stopped, Cancel", true, "Cancel", false, false},
        {"stopped, No", true, "No", true, false},
        {"stopped, Yes", true, "Yes", true, true},
    };
    for (const RecordAgainCase &c : cases) {
        SCOPED_TRACE(c.name);
        main->MenNewClick();
        TFrmAudio *d = main->activeDocument();
        const QString file = d->document().DocumentFile;
        main->MenRecordClick();
        ASSERT_EQ(d->document().PlayMode, DocumentState::Recording);
        ASSERT_TRUE(WaitFor([&] { return d->document().RecordedMs >= 400; }));
        if (c.stoppedFirst)
            main->MenStopClick();
        const qint64 firstTake = d->MdpMedia->length();
        const qint32 recordedBefore = d->document().RecordedMs;

        ModalAnswer answer({c.answer});
        main->MenRecordClick();
        ASSERT_EQ(answer.seen().size(), 1);
        EXPECT_EQ(answer.seen()[0].text, "Save changes to " + file);
        EXPECT_EQ(answer.seen()[0].title, QString("Confirmation"));
        EXPECT_EQ(answer.seen()[0].buttons.size(), 3);

        EXPECT_EQ(d->document().PlayMode, c.recordingAfter ? DocumentState::Recording : DocumentState::Stopped);
        EXPECT_EQ(d->MdpMedia->mode(), c.recordingAfter ? MediaDevice::Mode::Recording : MediaDevice::Mode::Stopped);
        EXPECT_TRUE(d->document().Modified);
        if (c.firstTakeSaved)
            EXPECT_GE(SoundMs(file), firstTake);
        else
            EXPECT_EQ(SoundMs(file), 0);
        if (QLatin1String(c.answer) == QLatin1String("Cancel")) {
            // The first take goes on (or stays) as it was.
            if (c.stoppedFirst) {
                EXPECT_EQ(d->MdpMedia->length(), firstTake);
            } else {
                EXPECT_TRUE(d->TimRecord->isActive());
                EXPECT_GE(d->document().RecordedMs, recordedBefore);
                EXPECT_GE(d->MdpMedia->length(), firstTake);
            }
        } else {
            // A new take from 0.
            EXPECT_LT(d->document().RecordedMs, recordedBefore);
            EXPECT_LT(d->MdpMedia->length(), firstTake);
        }
        main->MenStopClick();
        // One hidden side file at most: the take the device holds now.
        EXPECT_EQ(HiddenFiles(FolderOf(file)).size(), 1);
        ModalAnswer no({"No"});
        main->MenCloseClick();
        ASSERT_TRUE(WaitFor([&] { return !main->documentWindows().contains(d); }));
        EXPECT_TRUE(HiddenFiles(FolderOf(file)).isEmpty());
    }
}

// Record on a saved document asks nothing.
TEST_F(UnsavedRecording, SavedDocumentRecordsWithoutAsking)
{
    TFrmAudio *d = main->activeDocument();
    main->MenRecordClick();
    ASSERT_TRUE(WaitFor([&] { return d->document().RecordedMs >= 200; }));
    ASSERT_TRUE(main->SaveDocument(d));
    ModalAnswer none({"Cancel"});
    main->MenRecordClick();
    EXPECT_TRUE(none.seen().isEmpty());
    EXPECT_EQ(d->document().PlayMode, DocumentState::Recording);
    main->MenStopClick();
}

// When the save that Yes asks for fails, "Failed to save: " says so with the reason, no new
// recording starts, and the take stays in the document to be saved elsewhere.
TEST_F(UnsavedRecording, FailedSaveKeepsTheTake)
{
    TFrmAudio *d = main->activeDocument();
    const QString file = d->document().DocumentFile;
    main->MenRecordClick();
    ASSERT_TRUE(WaitFor([&] { return d->document().RecordedMs >= 400; }));
    main->MenStopClick();
    const qint64 take = d->MdpMedia->length();
    // As a Save as to a folder that has gone since (a stick pulled out) leaves it.
    const QString gone = inst.root() + "unplugged/take.wav";
    d->document().DocumentFile = gone;

    ModalAnswer answers({"Yes", "OK"});
    main->MenRecordClick();
    ASSERT_TRUE(WaitFor([&] { return answers.seen().size() == 2 && answers.pending() == 0; }));
    EXPECT_EQ(answers.seen()[0].text, "Save changes to " + gone);
    EXPECT_EQ(answers.seen()[1].text, "Failed to save: " + gone);
    EXPECT_FALSE(answers.seen()[1].reason.isEmpty());
    EXPECT_EQ(d->document().PlayMode, DocumentState::Stopped);
    EXPECT_EQ(d->MdpMedia->mode(), MediaDevice::Mode::Stopped);
    EXPECT_TRUE(d->document().Modified);
    EXPECT_EQ(d->MdpMedia->length(), take);

    d->document().DocumentFile = file;
    ASSERT_TRUE(main->SaveDocument(d));
    EXPECT_EQ(SoundMs(file), take);
}

// A disk that fills up during a recording stops it with "Recording failed." and the reason;
// the take can be saved. The next Record on the full disk fails at once with the reason,
// leaves no empty side file, and the document's file keeps the first take.
TEST_F(UnsavedRecording, FullDiskKeepsTheFirstTake)
{
    SmallDisk disk(384 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "no permission to mount a small disk here";
    const QString diskFull = QString::fromLocal8Bit(std::strerror(ENOSPC));
    main->setProjectFolder(disk.path());
    main->MenNewClick();
    TFrmAudio *d = main->activeDocument();
    const QString file = d->document().DocumentFile;
    ASSERT_TRUE(file.startsWith(disk.path())) << file.toStdString();
    {
        ModalAnswer ok({"OK"});
        main->MenRecordClick();
        ASSERT_EQ(d->document().PlayMode, DocumentState::Recording);
        ASSERT_TRUE(WaitFor([&] { return ok.seen().size() == 1 && d->document().PlayMode == DocumentState::Stopped; }, 10000));
        EXPECT_EQ(ok.seen()[0].text, QString("Recording failed."));
        EXPECT_TRUE(ok.seen()[0].reason.contains(diskFull)) << ok.seen()[0].reason.toStdString();
    }
    EXPECT_FALSE(d->TimRecord->isActive());
    EXPECT_TRUE(d->document().Modified);
    const qint64 firstTake = d->MdpMedia->length();
    EXPECT_GT(firstTake, 500);
    ASSERT_TRUE(main->SaveDocument(d));
    EXPECT_EQ(SoundMs(file), firstTake);
    const QByteArray saved = ReadAll(file);

    {
        ModalAnswer ok({"OK"});
        main->MenRecordClick();
        ASSERT_EQ(ok.seen().size(), 1);
        EXPECT_EQ(ok.seen()[0].text, QString("Recording failed."));
        EXPECT_TRUE(ok.seen()[0].reason.contains(diskFull)) << ok.seen()[0].reason.toStdString();
    }
    EXPECT_EQ(d->document().PlayMode, DocumentState::Stopped);
    EXPECT_FALSE(d->document().Modified);
    EXPECT_TRUE(HiddenFiles(FolderOf(file)).isEmpty());

    ModalAnswer none({"Yes"});
    main->MenCloseClick();
    ASSERT_TRUE(WaitFor([&] { return !main->documentWindows().contains(d); }));
    EXPECT_TRUE(none.seen().isEmpty());
    EXPECT_EQ(ReadAll(file), saved);
}
} // namespace
