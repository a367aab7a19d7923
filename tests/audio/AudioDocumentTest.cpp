// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// Audio documents without windows, on the virtual sound card: the transport and save rules,
// what they report, the two timers' judgements, and Record next's hand-over and save notice.
#include "audio/AudioDocument.h"
#include "audio/AudioEngine.h"
#include "storage/AppFolders.h"
#include "storage/OptionsView.h"

#include "AudioTestTools.h"
#include "TestFolders.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
using Mode = DocumentState::Mode;

// The options window's values, held here because these tests run without windows.
class OptionsStub : public OptionsView
{
public:
    QString projectDir() const override { return {}; }
    QString autoSuffix() const override { return QStringLiteral("Audio_"); }
    bool autoClose() const override { return true; }
    bool autoMP3() const override { return false; }
    bool useMilliseconds() const override { return false; }
    QString displayTheme() const override { return {}; }
    bool recordLimit() const override { return limitOn; }
    QString recordTime() const override { return limitText; }
    bool autoNext() const override { return false; }
    bool useFilePool() const override { return false; }
    QString mp3Bitrate() const override { return QStringLiteral("192"); }
    bool autoPlayback() const override { return false; }
    bool deleteTempFiles() const override { return false; }
    QString id3Artist() const override { return {}; }
    QString id3Album() const override { return {}; }
    QString id3Year() const override { return {}; }
    bool launchConverter() const override { return false; }

    bool limitOn = false;
    QString limitText;
};

class Environment : public DocumentEnvironment
{
public:
    const OptionsView &options() const override { return stub; }
    const AppFolders &folders() const override { return appFolders; }
    QString projectFolder() const override { return project; }

    OptionsStub stub;
    AppFolders appFolders;
    QString project;
};

class AudioDocumentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        env.appFolders.program = QStringLiteral(WAVORIN_PROGRAM_DIR);
        env.project = m_dir.path() + QStringLiteral("/");
    }

    // A new document named as New names it, in today's date folder.
    std::unique_ptr<AudioDocument> newDocument(const QString &name)
    {
        auto doc = std::make_unique<AudioDocument>(engine, env);
        doc->DocumentFile = doc->WorkingFile = dateFolder() + name;
        return doc;
    }

    QString dateFolder() const
    {
        return env.project + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('/');
    }

    ScopedEnv m_card{"WAVORIN_AUDIO", "virtual"};
    QTemporaryDir m_dir;
    Environment env;
    AudioEngine engine;
};

// Record, Stop and the WAV save: the play modes go out as signals, the recording goes to the
// file the template step made in the date folder, and the document is saved and open on it.
TEST_F(AudioDocumentTest, RecordStopSave)
{
    std::unique_ptr<AudioDocument> doc = newDocument(QStringLiteral("take.wav"));
    QSignalSpy modes(doc.get(), &AudioDocument::playModeChanged);
    QSignalSpy failures(doc.get(), &AudioDocument::failed);
    ASSERT_TRUE(doc->record());
    EXPECT_TRUE(QFileInfo(dateFolder()).isDir());
    EXPECT_EQ(doc->CreatedFile, doc->DocumentFile);
    EXPECT_TRUE(doc->Modified);
    EXPECT_TRUE(doc->DeviceOpen);
    EXPECT_EQ(doc->PlayMode, Mode::Recording);
    QTest::qWait(400);
    ASSERT_TRUE(doc->stop());
    EXPECT_EQ(doc->PlayMode, Mode::Stopped);
    const qint64 length = doc->device()->length();
    EXPECT_GT(length, 250);
    ASSERT_TRUE(doc->saveWav());
    EXPECT_FALSE(doc->Modified);
    EXPECT_TRUE(doc->CreatedFile.isEmpty());
    EXPECT_TRUE(doc->device()->isOpen());
    EXPECT_EQ(doc->device()->length(), length);
    const ReadSound saved = ReadBack(doc->DocumentFile);
    EXPECT_EQ(saved.frames * 1000 / 44100, length);
    EXPECT_EQ(CounterBreak(saved.samples), -1);
    ASSERT_EQ(modes.count(), 2);
    EXPECT_EQ(modes[0][0].toInt(), Mode::Recording);
    EXPECT_EQ(modes[1][0].toInt(), Mode::Stopped);
    EXPECT_EQ(failures.count(), 0);
}

struct FailingCommand
{
    const char *name;
    DocumentFailure expected;
    std::function<bool(AudioDocument &)> run;
};

// A command that fails reports which one it was with the device's reason and leaves the
// document stopped; the document shows nothing itself.
TEST_F(AudioDocumentTest, FailuresAreReportedWithReason)
{
    const FailingCommand cases[] = {
        {"play without a file", DocumentFailure::Play, [](AudioDocument &d) { return d.play(0, 0, 0); }},
        {"record into a folder that cannot be made", DocumentFailure::Record,
         [](AudioDocument &d) {
             d.DocumentFile = d.WorkingFile = QStringLiteral("/proc/no/such/take.wav");
             return d.record();
         }},
        {"save a document never recorded", DocumentFailure::Save, [](AudioDocument &d) { return d.saveWav(); }},
        {"open a file that is no sound", DocumentFailure::Open,
         [](AudioDocument &d) { return d.open(QStringLiteral(WAVORIN_PROGRAM_DIR "Languages.ini")); }},
    };
    for (const FailingCommand &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<AudioDocument> doc = newDocument(QStringLiteral("new.wav"));
        QSignalSpy failures(doc.get(), &AudioDocument::failed);
        EXPECT_FALSE(c.run(*doc));
        ASSERT_EQ(failures.count(), 1);
        EXPECT_EQ(failures[0][0].value<DocumentFailure>(), c.expected);
        EXPECT_FALSE(failures[0][1].toString().isEmpty());
        EXPECT_EQ(doc->PlayMode, Mode::Stopped);
        EXPECT_FALSE(doc->Modified);
    }
}

// The record timer's judgement: the count grows by ticks, a limit of 0 is reached at the first
// tick, a limit that is no number means 3000 s, and a recording that has ended says so.
TEST_F(AudioDocumentTest, RecordTickJudgesTheLimit)
{
    std::unique_ptr<AudioDocument> doc = newDocument(QStringLiteral("limit.wav"));
    env.stub.limitOn = true;
    env.stub.limitText = QStringLiteral("soon");
    EXPECT_EQ(doc->recordTick(0).kind, RecordStep::Ended);
    ASSERT_TRUE(doc->record());
    EXPECT_EQ(doc->recordTick(0).kind, RecordStep::Counting);
    EXPECT_EQ(doc->RecordedMs, DocumentState::TimerInterval);
    env.stub.limitText = QStringLiteral("0");
    EXPECT_EQ(doc->recordTick(50).kind, RecordStep::LimitReached);
    env.stub.limitOn = false;
    EXPECT_EQ(doc->recordTick(100).kind, RecordStep::Counting);
    ASSERT_TRUE(doc->stop());
    EXPECT_EQ(doc->recordTick(150).kind, RecordStep::Ended);
}

// The playback timer's judgement: it follows the position until the end, and a device closed
// under it is reported as such.
TEST_F(AudioDocumentTest, PlaybackTickFollowsToTheEnd)
{
    const QString sound = m_dir.path() + QStringLiteral("/sound.wav");
    ASSERT_TRUE(MakeSound(sound, 44100 / 2));
    std::unique_ptr<AudioDocument> doc = newDocument(QStringLiteral("unused.wav"));
    ASSERT_TRUE(doc->open(sound));
    EXPECT_EQ(doc->DocumentFile, sound);
    ASSERT_TRUE(doc->play(0, 0, 500));
    PlaybackStep step;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (step = doc->playbackTick()).kind == PlaybackStep::Ended; }, 3000));
    EXPECT_EQ(step.position, 500);
    EXPECT_EQ(step.percent, QStringLiteral("100 %"));
    doc->device()->close();
    EXPECT_EQ(doc->playbackTick().kind, PlaybackStep::DeviceClosed);
    EXPECT_FALSE(doc->DeviceOpen);
}

// Record next with documents: the finished one is stopped and the next one records, handed
// over, before the finished one saves with a notice. The notice clears Modified; joined, the
// two files hold every captured sample once.
TEST_F(AudioDocumentTest, RecordNextHandsOverAndSavesWithNotice)
{
    std::unique_ptr<AudioDocument> first = newDocument(QStringLiteral("take1.wav"));
    std::unique_ptr<AudioDocument> next = newDocument(QStringLiteral("take2.wav"));
    ASSERT_TRUE(first->record());
    QTest::qWait(400);
    first->device()->setWait(false);
    ASSERT_TRUE(first->stop());
    QTest::qWait(200);
    ASSERT_TRUE(next->record(first->device()->handOver()));
    QSignalSpy noticed(first.get(), &AudioDocument::saveNoticed);
    ASSERT_TRUE(first->saveWithNotice());
    EXPECT_FALSE(first->DeviceOpen);
    EXPECT_TRUE(first->AwaitingSaveNotice);
    EXPECT_TRUE(first->Modified); // until the device's notice comes through the event loop
    ASSERT_TRUE(QTest::qWaitFor([&] { return noticed.count() == 1; }, 5000));
    EXPECT_FALSE(first->Modified);
    EXPECT_FALSE(first->AwaitingSaveNotice);
    EXPECT_TRUE(first->CreatedFile.isEmpty());
    QTest::qWait(300);
    ASSERT_TRUE(next->stop());
    ASSERT_TRUE(next->saveWav());

    std::vector<short> joined = ReadBack(first->DocumentFile).samples;
    const std::vector<short> second = ReadBack(next->DocumentFile).samples;
    ASSERT_FALSE(joined.empty());
    ASSERT_FALSE(second.empty());
    joined.insert(joined.end(), second.begin(), second.end());
    EXPECT_EQ(CounterBreak(joined), -1);
}

// A save with notice runs in the background; one that does not write its file reports Record
// next's failure with the device's notice and leaves the take unsaved: Modified stays set, the
// side file stays, and the take can still be saved.
TEST_F(AudioDocumentTest, FailedSaveWithNoticeKeepsTheTakeUnsaved)
{
    std::unique_ptr<AudioDocument> doc = newDocument(QStringLiteral("take.wav"));
    ASSERT_TRUE(doc->record());
    QTest::qWait(200);
    ASSERT_TRUE(doc->stop());
    const QString kept = doc->DocumentFile;
    doc->DocumentFile = m_dir.path() + QStringLiteral("/unplugged/take.wav");
    QSignalSpy failures(doc.get(), &AudioDocument::failed);
    QSignalSpy noticed(doc.get(), &AudioDocument::saveNoticed);
    EXPECT_TRUE(doc->saveWithNotice());
    EXPECT_TRUE(doc->AwaitingSaveNotice);
    ASSERT_TRUE(QTest::qWaitFor([&] { return failures.count() > 0; }, 5000));
    EXPECT_EQ(failures[0][0].value<DocumentFailure>(), DocumentFailure::RecordNext);
    EXPECT_FALSE(failures[0][1].toString().isEmpty());
    EXPECT_EQ(noticed.count(), 0);
    EXPECT_TRUE(doc->Modified);
    EXPECT_FALSE(doc->AwaitingSaveNotice);
    EXPECT_EQ(HiddenFiles(QFileInfo(kept).path()).size(), 1);
    doc->DocumentFile = kept;
    EXPECT_TRUE(doc->saveWav());
    EXPECT_TRUE(HiddenFiles(QFileInfo(kept).path()).isEmpty());
}
} // namespace
