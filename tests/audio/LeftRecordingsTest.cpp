// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// Side files that a program left when it ended without saving: where they are found, which
// are left alone, and how their header is repaired and they are restored, beyond 4 GB too.
#include "audio/LeftRecordings.h"
#include "audio/SoundFiles.h"
#include "audio/WavHeader.h"

#include "AudioTestTools.h"
#include "TestFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sndfile.h>

#include <memory>
#include <unistd.h>

namespace {

// What a kill leaves of a finished side file: the header as it was when the recording began,
// and half a frame behind the sound.
void KillLeftovers(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.write(WavHeader::ForSubtype(SF_FORMAT_PCM_16, 44100, 2).bytes(0));
    file.seek(file.size());
    file.write("\x01\x02", 2);
}

// A side file as a killed recorder leaves it: frames counted sound whose header was never
// brought up to date, and a frame cut in half at its end.
std::unique_ptr<RecordingWriter> Abandoned(const QString &path, qint64 frames, bool keepOpen = false)
{
    QString error;
    auto writer = RecordingWriter::create(path, 44100, 2, SF_FORMAT_PCM_16, QAudioFormat::Int16, &error);
    EXPECT_TRUE(writer) << error.toStdString();
    if (!writer)
        return nullptr;
    std::vector<short> samples(size_t(frames * 2));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = short(i);
    EXPECT_TRUE(writer->write(samples.data(), frames, &error)) << error.toStdString();
    if (keepOpen)
        return writer;
    EXPECT_TRUE(writer->finish(&error));
    KillLeftovers(path);
    return nullptr;
}

QString SideName(const QString &folder, const QString &document, int pid = 424242, int n = 1)
{
    return folder + QStringLiteral("/.%1.rec%2-%3.wav").arg(document).arg(pid).arg(n);
}

// Only the project folder's date folders and the folders of the recent documents are looked
// in; names that are no side file's, files that are no WAV and files another program still
// records into are passed over.
TEST(LeftRecordingsTest, FindsWhatAKilledProgramLeft)
{
    QTemporaryDir dir;
    const QString project = dir.path() + QStringLiteral("/Recording/");
    const QString day = project + QStringLiteral("2024-03-09");
    const QString elsewhere = dir.path() + QStringLiteral("/music");
    for (const QString &folder : {day, project + QStringLiteral("misc"), elsewhere})
        ASSERT_TRUE(QDir().mkpath(folder));

    Abandoned(SideName(day, QStringLiteral("Audio_1.wav")), 44100);
    Abandoned(SideName(elsewhere, QStringLiteral("song.wav")), 22050);
    Abandoned(SideName(project + QStringLiteral("misc"), QStringLiteral("hidden.wav")), 100);
    Abandoned(day + QStringLiteral("/.notes.wav"), 100);
    ASSERT_TRUE(WriteAll(SideName(day, QStringLiteral("broken.wav")), "not a wave file"));
    const std::unique_ptr<RecordingWriter> running =
        Abandoned(SideName(day, QStringLiteral("Audio_2.wav"), 77, 2), 1000, true);

    const QStringList folders =
        LeftRecordings::SearchFolders(project, {elsewhere + QStringLiteral("/song.wav"), day + QStringLiteral("/x.wav")});
    EXPECT_EQ(folders, QStringList({QDir::cleanPath(day), QDir::cleanPath(elsewhere)}));

    const QList<LeftRecording> left = LeftRecordings::Find(folders);
    ASSERT_EQ(left.size(), 2);
    EXPECT_EQ(left[0].documentFile, day + QStringLiteral("/Audio_1.wav"));
    EXPECT_EQ(left[0].frames, 44100);
    EXPECT_EQ(left[0].lengthMs(), 1000);
    EXPECT_EQ(left[1].documentFile, elsewhere + QStringLiteral("/song.wav"));
    EXPECT_EQ(left[1].frames, 22050);

    EXPECT_TRUE(LeftRecordings::InUse(running->path()));
    QString why;
    LeftRecording busy;
    busy.sideFile = running->path();
    busy.documentFile = day + QStringLiteral("/Audio_2.wav");
    EXPECT_FALSE(LeftRecordings::Discard(busy, &why));
    EXPECT_FALSE(LeftRecordings::Restore(busy, &why));
    EXPECT_TRUE(QFile::exists(running->path()));
}

// Restore repairs the header to every whole frame, drops the half frame, and moves the file
// onto its document, which then reads back as a plain WAV; Discard deletes a side file.
TEST(LeftRecordingsTest, RestoreAndDiscard)
{
    QTemporaryDir dir;
    const QString document = dir.path() + QStringLiteral("/take.wav");
    ASSERT_TRUE(MakeSound(document, 0));
    Abandoned(SideName(dir.path(), QStringLiteral("take.wav")), 30000);
    Abandoned(SideName(dir.path(), QStringLiteral("other.wav")), 10);

    QList<LeftRecording> left = LeftRecordings::Find({dir.path()});
    ASSERT_EQ(left.size(), 2);
    QString why;
    ASSERT_TRUE(LeftRecordings::Restore(left[1], &why)) << why.toStdString();
    EXPECT_FALSE(QFile::exists(left[1].sideFile));
    const ReadSound back = ReadBack(document);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.frames, 30000);
    EXPECT_EQ(back.samples[59999], short(59999));
    EXPECT_EQ(QFile(document).size(), 80 + 30000 * 4);

    ASSERT_TRUE(LeftRecordings::Discard(left[0], &why)) << why.toStdString();
    EXPECT_TRUE(HiddenFiles(dir.path()).isEmpty());
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/other.wav")));
}

// A side file that holds no sound never replaces a document that does.
TEST(LeftRecordingsTest, EmptySideFileKeepsTheDocument)
{
    QTemporaryDir dir;
    const QString document = dir.path() + QStringLiteral("/take.wav");
    ASSERT_TRUE(MakeTone(document, 0.5, 440));
    const QByteArray before = ReadAll(document);
    Abandoned(SideName(dir.path(), QStringLiteral("take.wav")), 0);
    const QList<LeftRecording> left = LeftRecordings::Find({dir.path()});
    ASSERT_EQ(left.size(), 1);
    QString why;
    EXPECT_FALSE(LeftRecordings::Restore(left[0], &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(ReadAll(document), before);
    EXPECT_TRUE(QFile::exists(left[0].sideFile));
}

// A side file past 4 GB whose header still says RIFF (the program died before the header
// turned RF64) is repaired to RF64 with every frame. Zeros become holes, so the file is cheap.
TEST(LeftRecordingsTest, RepairBeyondFourGigabytes)
{
    QTemporaryDir dir;
    const QString side = SideName(dir.path(), QStringLiteral("long.wav"));
    QString error;
    auto writer = RecordingWriter::create(side, 44100, 2, SF_FORMAT_PCM_16, QAudioFormat::Int16, &error);
    ASSERT_TRUE(writer) << error.toStdString();
    const qint64 block = 1 << 20;
    std::vector<short> zeros(size_t(block * 2), 0);
    while (writer->frames() < (qint64(1) << 30) + block)
        ASSERT_TRUE(writer->write(zeros.data(), block, &error)) << error.toStdString();
    std::vector<short> tail(2000);
    for (size_t i = 0; i < tail.size(); ++i)
        tail[i] = short(i + 1);
    ASSERT_TRUE(writer->write(tail.data(), 1000, &error));
    const qint64 total = writer->frames();
    ASSERT_TRUE(writer->finish(&error));
    KillLeftovers(side); // the header says RIFF and no sound again
    {
        QFile file(side);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ASSERT_EQ(file.read(4), QByteArray("RIFF"));
    }

    const QList<LeftRecording> left = LeftRecordings::Find({dir.path()});
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].frames, total);
    qint64 frames = 0;
    ASSERT_TRUE(LeftRecordings::Repair(side, &frames, &error)) << error.toStdString();
    EXPECT_EQ(frames, total);

    SF_INFO info{};
    SNDFILE *file = sf_open(QFile::encodeName(side).constData(), SFM_READ, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    EXPECT_EQ(info.format, SF_FORMAT_RF64 | SF_FORMAT_PCM_16);
    EXPECT_EQ(info.frames, total);
    std::vector<short> back(2000);
    ASSERT_EQ(sf_seek(file, total - 1000, SEEK_SET), total - 1000);
    ASSERT_EQ(sf_readf_short(file, back.data(), 1000), 1000);
    sf_close(file);
    EXPECT_EQ(back, tail);
}

} // namespace
