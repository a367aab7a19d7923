// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "converter/ConversionQueue.h"

#include "ConverterTestSupport.h"
#include "TestFolders.h"
#include "files/ToolRunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {
class ConversionQueueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(temp());
        m_converter = std::make_unique<FileConverter>(m_tools.path(), temp());
        m_queue = std::make_unique<ConversionQueue>(*m_converter);
        QObject::connect(m_queue.get(), &ConversionQueue::conversionStarted,
                         [this](int index) { m_events << QString("start %1").arg(index); });
        QObject::connect(m_queue.get(), &ConversionQueue::conversionFinished,
                         [this](int index, const ConvertResult &result) {
                             m_events << QString("done %1 %2").arg(index).arg(result.ok() ? "ok" : result.reason);
                             m_levels << QThread::currentThread()->loopLevel();
                         });
        QObject::connect(m_queue.get(), &ConversionQueue::finished, [this](bool stopped) {
            m_events << QString("end%1").arg(stopped ? " stopped" : "");
        });
        // How many tools run at once.
        QObject::connect(&m_converter->runner(), &ToolRunner::started, [this] {
            m_mostTools = std::max(m_mostTools, ++m_toolsRunning);
            ++m_toolRuns;
        });
        QObject::connect(&m_converter->runner(), &ToolRunner::finished, [this] { --m_toolsRunning; });
    }

    QString root() const { return m_dir.path() + QLatin1Char('/'); }
    QString temp() const { return root() + QStringLiteral("Temp_Files/"); }
    ConversionRequest request(const QString &name, const QString &targetExt = ".mp3")
    {
        ConversionRequest r;
        r.source = root() + name;
        EXPECT_TRUE(MakeSoundFile(r.source)) << name.toStdString();
        r.target = root() + QFileInfo(name).completeBaseName() + targetExt;
        r.title = QFileInfo(name).completeBaseName();
        r.bitrate = 128;
        return r;
    }
    QStringList doneEvents() const { return m_events.filter(QRegularExpression("^done|^end")); }
    bool ended() const { return !m_events.filter(QRegularExpression("^end")).isEmpty(); }

    QTemporaryDir m_dir;
    ToolFolder m_tools;
    std::unique_ptr<FileConverter> m_converter;
    std::unique_ptr<ConversionQueue> m_queue;
    QStringList m_events;
    QList<int> m_levels;
    int m_toolsRunning = 0;
    int m_mostTools = 0;
    int m_toolRuns = 0;
};
} // namespace

// Conversions begin and are reported in the order they were added, one tool at a time; a
// refused one fails in its turn without a tool; every signal comes from the caller's event
// loop after start() has returned, and the end once, after the last.
TEST_F(ConversionQueueTest, InOrderOneAtATime)
{
    m_queue->add(request("a.wav"));
    m_queue->add(request("b.wav"), "refused for a reason");
    m_queue->add(request("c.mp3", ".wav"));
    m_queue->start();
    EXPECT_TRUE(m_events.isEmpty());
    ASSERT_TRUE(WaitFor([&] { return ended(); }, 60000));
    EXPECT_EQ(doneEvents(), QStringList({"done 0 ok", "done 1 refused for a reason", "done 2 ok", "end"}));
    EXPECT_EQ(m_events.filter("start"), QStringList({"start 0", "start 1", "start 2"}));
    EXPECT_EQ(m_toolRuns, 2);
    EXPECT_EQ(m_mostTools, 1);
    for (int level : m_levels)
        EXPECT_EQ(level, 0);
    EXPECT_TRUE(ProbeFile(root() + "a.mp3").ok);
    EXPECT_FALSE(QFileInfo::exists(root() + "b.mp3"));
    EXPECT_TRUE(ProbeFile(root() + "c.wav").ok);
    EXPECT_FALSE(m_queue->isRunning());
}

// A stop while a tool runs ends that conversion and the queue after it; the conversions after
// it never begin.
TEST_F(ConversionQueueTest, StopEndsTheQueueAfterTheCurrentConversion)
{
    m_tools.replace("lame", "lame-hangs-on-hang.sh");
    m_queue->add(request("a.wav"));
    m_queue->add(request("hang.wav"));
    m_queue->add(request("c.wav"));
    QObject::connect(&m_converter->runner(), &ToolRunner::waiting, [&] {
        if (m_events.contains("start 1"))
            m_converter->requestStop();
    });
    m_queue->start();
    ASSERT_TRUE(WaitFor([&] { return ended(); }, 60000));
    EXPECT_EQ(doneEvents(), QStringList({"done 0 ok", "done 1 stopped", "end stopped"}));
    EXPECT_FALSE(m_events.contains("start 2"));
    EXPECT_FALSE(QFileInfo::exists(root() + "c.mp3"));
}

// Made for several at once: with two turns two tools run side by side, and the results are
// still reported in the order the conversions were added.
TEST_F(ConversionQueueTest, SeveralAtOnceReportInOrder)
{
    m_tools.replace("lame", "lame-slow.sh");
    const QString gate = root() + "gate";
    qputenv("SLOW_LAME_GATE", QFile::encodeName(gate));
    m_queue->setMaxRunning(2);
    m_queue->add(request("a.wav"));
    m_queue->add(request("b.wav"));
    m_queue->add(request("c.wav"));
    m_queue->start();
    const bool bothRan = WaitFor([&] { return m_toolsRunning == 2; }, 10000);
    ASSERT_TRUE(WriteAll(gate, ""));
    EXPECT_TRUE(bothRan);
    const bool over = WaitFor([&] { return ended(); }, 60000);
    qunsetenv("SLOW_LAME_GATE");
    ASSERT_TRUE(over);
    EXPECT_EQ(doneEvents(), QStringList({"done 0 ok", "done 1 ok", "done 2 ok", "end"}));
    EXPECT_EQ(m_mostTools, 2);
}

// With two at once, a conversion whose check ends first still waits for the one before it to
// be asked about its target: the questions come in the order the conversions were added.
TEST_F(ConversionQueueTest, QuestionsInOrderWhateverIsCheckedFirst)
{
    // An M4A is checked by a run of ffprobe, here a slow one; a WAV at once.
    m_tools.replace("ffprobe", "ffprobe-slow.sh");
    ConversionRequest slow = request("a.m4a", ".wav");
    ConversionRequest quick = request("b.wav", ".mp3");
    for (const ConversionRequest &r : {slow, quick})
        ASSERT_TRUE(WriteAll(r.target, "old"));
    QStringList order;
    m_converter->setOverwriteQuestion([&](const QString &target) {
        order << QFileInfo(target).fileName();
        return OverwriteAnswer::Yes;
    });
    m_queue->setMaxRunning(2);
    m_queue->add(slow);
    m_queue->add(quick);
    m_queue->start();
    ASSERT_TRUE(WaitFor([&] { return ended(); }, 60000));
    EXPECT_EQ(order, QStringList({"a.wav", "b.mp3"}));
    EXPECT_EQ(doneEvents(), QStringList({"done 0 ok", "done 1 ok", "end"}));
}

// Cancel in the question of the first of two at once ends the queue: the second, prepared
// but not past its own question, never starts a tool and is never announced; no third begins.
TEST_F(ConversionQueueTest, CancelWithTwoAtOnce)
{
    ConversionRequest first = request("a.wav");
    ASSERT_TRUE(WriteAll(first.target, "old"));
    m_converter->setOverwriteQuestion([](const QString &) { return OverwriteAnswer::Cancel; });
    m_queue->setMaxRunning(2);
    m_queue->add(first);
    m_queue->add(request("b.wav"));
    m_queue->add(request("c.wav"));
    m_queue->start();
    ASSERT_TRUE(WaitFor([&] { return ended(); }, 60000));
    EXPECT_EQ(doneEvents(), QStringList({"done 0 cancelled", "end stopped"}));
    EXPECT_EQ(m_events.filter(QRegularExpression("^start")), QStringList({"start 0"}));
    EXPECT_EQ(m_toolRuns, 0);
    EXPECT_EQ(ReadAll(first.target), QByteArray("old"));
    EXPECT_EQ(QDir(temp()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// Stop while two tools run ends both at once; the conversion after them never begins.
TEST_F(ConversionQueueTest, StopEndsEveryRunningTool)
{
    m_tools.replace("lame", "lame-hangs-on-hang.sh");
    m_queue->setMaxRunning(2);
    m_queue->add(request("hang1.wav"));
    m_queue->add(request("hang2.wav"));
    m_queue->add(request("c.wav"));
    QObject::connect(&m_converter->runner(), &ToolRunner::waiting, [&] {
        if (m_toolsRunning == 2)
            m_converter->requestStop();
    });
    m_queue->start();
    ASSERT_TRUE(WaitFor([&] { return ended(); }, 60000));
    EXPECT_EQ(doneEvents(), QStringList({"done 0 stopped", "done 1 stopped", "end stopped"}));
    EXPECT_FALSE(m_events.contains("start 2"));
    EXPECT_EQ(m_toolsRunning, 0);
    EXPECT_EQ(QDir(temp()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// While one conversion's tool writes, the next one, prepared meanwhile, finds the temporary
// disk full. The tool may have lost the end of its output without a word, by less than the
// length check tolerates: its result fails for want of space instead of replacing the target.
TEST_F(ConversionQueueTest, DiskFullDuringAnotherToolFailsIt)
{
    SmallDisk disk(1024 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "no rights to mount a small disk here";
    m_converter->setFolders(m_tools.path(), disk.path());
    m_tools.replace("lame", "lame-cuts-its-end.sh");
    ConversionRequest small = request("small.wav");
    ASSERT_TRUE(WriteToneWav(small.source, 2000));
    ConversionRequest big = request("big.wav");
    ASSERT_TRUE(WriteToneWav(big.source, 8000));
    m_queue->add(small);
    m_queue->add(big);
    m_queue->start();
    ASSERT_TRUE(WaitFor([&] { return ended(); }, 60000));
    EXPECT_EQ(doneEvents(), QStringList({"done 0 not enough disk space in " + disk.path(),
                                         "done 1 not enough disk space in " + disk.path(), "end"}));
    EXPECT_FALSE(QFileInfo::exists(small.target));
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}
