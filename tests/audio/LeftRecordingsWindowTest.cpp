// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// A recording whose program was killed is offered back at the next start.
#include "WindowTestSupport.h"

#include "audio/MediaDevice.h"
#include "audio/WavHeader.h"
#include "storage/AppSettings.h"
#include "storage/InitFileStore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSlider>

#include <csignal>

namespace {

class LeftRecordingsWindow : public ProgramFixture
{
protected:
    void SetUp() override { qputenv("WAVORIN_AUDIO", "virtual"); }

    /// Records into document in a program of its own for at least ms, kills it with SIGKILL,
    /// and returns the time it had recorded.
    qint64 recordAndKill(const QString &document, qint64 ms)
    {
        EXPECT_TRUE(QDir().mkpath(QFileInfo(document).path()));
        EXPECT_TRUE(MakeSound(document, 0));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("WAVORIN_AUDIO"), QStringLiteral("virtual"));
        child.setProcessEnvironment(env);
        child.start(QStringLiteral(WAVORIN_AUDIO_CHILD), {QStringLiteral("record"), document});
        EXPECT_TRUE(child.waitForStarted());
        qint64 recorded = 0;
        QByteArray pending;
        while (recorded < ms && child.waitForReadyRead(5000)) {
            pending += child.readAllStandardOutput();
            const QList<QByteArray> lines = pending.split('\n');
            pending = lines.last();
            for (qsizetype i = 0; i + 1 < lines.size(); ++i)
                recorded = lines[i].trimmed().toLongLong();
        }
        ::kill(pid_t(child.processId()), SIGKILL);
        EXPECT_TRUE(child.waitForFinished(5000));
        EXPECT_GE(recorded, ms);
        return recorded;
    }

    QString dateFolder() const { return inst.storageFolder() + QStringLiteral("Recording/2024-03-09/"); }
};

// Yes: the killed recording becomes its document file, a valid plain WAV within a second of
// the recorded time, and opens as a document; nothing hidden is left.
TEST_F(LeftRecordingsWindow, KilledRecordingComesBackOnYes)
{
    const QString document = dateFolder() + QStringLiteral("Audio_20240309_101010.wav");
    const qint64 recorded = recordAndKill(document, 2500);
    ASSERT_EQ(HiddenFiles(dateFolder()).size(), 1);

    ModalAnswer yes({"Yes"});
    startProgram();
    ASSERT_TRUE(WaitFor([&] { return yes.seen().size() == 1 && main->documentWindows().size() == 2; }));
    const ModalAnswer::Seen &question = yes.seen()[0];
    EXPECT_TRUE(question.text.contains(document)) << question.text.toStdString();
    EXPECT_TRUE(question.text.contains(QLatin1String("00:00:0"))) << question.text.toStdString();
    for (const char *button : {"Yes=Yes", "No=No", "Discard=Discard"})
        EXPECT_TRUE(question.buttons.contains(QLatin1String(button))) << question.buttons.join(' ').toStdString();

    TFrmAudio *d = main->activeDocument();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->document().DocumentFile, document);
    EXPECT_FALSE(d->document().Modified);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Audio_20240309_101010.wav"));
    EXPECT_NEAR(double(d->MdpMedia->length()), double(recorded), 1000.0);
    EXPECT_EQ(d->TrbPosition->maximum(), d->MdpMedia->length());
    EXPECT_TRUE(HiddenFiles(dateFolder()).isEmpty());

    const ReadSound back = ReadBack(document);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(CounterBreak(back.samples), -1);
    QFile file(document);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    WavHeader::Found found;
    QString why;
    ASSERT_TRUE(WavHeader::Parse(file.read(4096), &found, &why)) << why.toStdString();
    EXPECT_EQ(found.header.formatTag, 1);
    EXPECT_EQ(found.dataOffset + found.dataBytes, file.size());
}

// No keeps the side file and asks again at the next start; Discard deletes it. A side file
// beside a document of the recent-files list is found too.
TEST_F(LeftRecordingsWindow, NoKeepsItDiscardDeletesIt)
{
    const QString document = inst.root() + QStringLiteral("elsewhere/take.wav");
    recordAndKill(document, 600);
    AppSettings settings = AppSettings::Designed(inst.storageFolder());
    settings.recentFiles = {document};
    InitFileStore store(InitFileStore::Mode::Xml);
    settings.WriteEntries(store);
    ASSERT_TRUE(QDir().mkpath(inst.storageFolder()));
    ASSERT_TRUE(store.Save(inst.settingsFile()));
    const QStringList side = HiddenFiles(inst.root() + QStringLiteral("elsewhere"));
    ASSERT_EQ(side.size(), 1);

    {
        ModalAnswer no({"No"});
        startProgram();
        ASSERT_TRUE(WaitFor([&] { return no.seen().size() == 1; }));
        EXPECT_TRUE(no.seen()[0].text.contains(document));
        closeProgram();
    }
    EXPECT_EQ(HiddenFiles(inst.root() + QStringLiteral("elsewhere")), side);
    EXPECT_EQ(SoundMs(document), 0);

    ModalAnswer discard({"Discard"});
    startProgram();
    ASSERT_TRUE(WaitFor([&] { return discard.seen().size() == 1; }));
    ASSERT_TRUE(WaitFor([&] { return HiddenFiles(inst.root() + QStringLiteral("elsewhere")).isEmpty(); }));
    EXPECT_EQ(main->documentWindows().size(), 1);
    EXPECT_EQ(SoundMs(document), 0);
}

} // namespace
