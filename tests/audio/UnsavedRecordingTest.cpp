// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// A recorded take is never lost behind the user's back: a disk that fills up stops the
// recording with a reason and leaves the document's file as it was.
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
    const QString file = d->DocumentFile;
    ASSERT_TRUE(file.startsWith(disk.path())) << file.toStdString();
    {
        ModalAnswer ok({"OK"});
        main->MenRecordClick();
        ASSERT_EQ(d->PlayMode, TFrmAudio::Recording);
        ASSERT_TRUE(WaitFor([&] { return ok.seen().size() == 1 && d->PlayMode == TFrmAudio::Stopped; }, 10000));
        EXPECT_EQ(ok.seen()[0].text, QString("Recording failed."));
        EXPECT_TRUE(ok.seen()[0].reason.contains(diskFull)) << ok.seen()[0].reason.toStdString();
    }
    EXPECT_FALSE(d->TimRecord->isActive());
    EXPECT_TRUE(d->Modified);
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
    EXPECT_EQ(d->PlayMode, TFrmAudio::Stopped);
    EXPECT_FALSE(d->Modified);
    EXPECT_TRUE(HiddenFiles(FolderOf(file)).isEmpty());

    ModalAnswer none({"Yes"});
    main->MenCloseClick();
    ASSERT_TRUE(WaitFor([&] { return !main->documentWindows().contains(d); }));
    EXPECT_TRUE(none.seen().isEmpty());
    EXPECT_EQ(ReadAll(file), saved);
}
} // namespace
