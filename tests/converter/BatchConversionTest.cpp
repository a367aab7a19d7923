// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "converter/BatchConversion.h"

#include "ConverterTestSupport.h"
#include "FsyncWatch.h"
#include "TestFolders.h"
#include "converter/NamePool.h"
#include "converter/SourceFolder.h"
#include "converter/TargetNaming.h"
#include "files/ToolRunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <tuple>

namespace {
// The converter list's rows: the sources and the names the list shows for them.
class ListRows : public BatchRows
{
public:
    ListRows(const QStringList &sources, const TargetNamingInput &naming, const NamePool *pool = nullptr)
        : m_sources(sources)
        , m_names(TargetNames(sources, naming, pool))
    {
    }
    int count() const override { return int(m_sources.size()); }
    QString source(int row) const override { return m_sources.at(row); }
    QString resultName(int row) const override { return m_names.at(row); }
    void remove(int row) override
    {
        m_sources.removeAt(row);
        m_names.removeAt(row);
        m_failures.removeAt(row);
    }
    void markFailed(int row, const QString &reason) override { m_failures[row] = reason; }
    QStringList m_sources;
    QStringList m_names;
    QStringList m_failures = QStringList(m_sources.size(), QString());
};

class BatchConversionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(temp());
        QDir().mkpath(music());
        m_converter = std::make_unique<FileConverter>(m_tools.path(), temp());
        m_batch = std::make_unique<BatchConversion>(*m_converter);
        QObject::connect(m_batch.get(), &BatchConversion::fileStarted,
                         [this](const QString &, const QString &target, int position) {
                             m_started << QString::number(position) + " " + QFileInfo(target).fileName();
                         });
    }

    QString root() const { return m_dir.path() + QLatin1Char('/'); }
    QString temp() const { return root() + QStringLiteral("Temp_Files/"); }
    QString music() const { return root() + QStringLiteral("music/"); }
    QStringList sounds(const QStringList &names)
    {
        QStringList paths;
        for (const QString &name : names) {
            paths << music() + name;
            EXPECT_TRUE(MakeSoundFile(paths.last())) << name.toStdString();
        }
        return paths;
    }
    // Runs a batch to its end, the event loop turning meanwhile.
    BatchOutcome run(BatchRows &rows, const BatchSettings &settings, NamePool *pool)
    {
        std::optional<BatchOutcome> outcome;
        const auto connection = QObject::connect(m_batch.get(), &BatchConversion::finished,
                                                 [&](const BatchOutcome &o) { outcome = o; });
        m_batch->Start(rows, settings, pool);
        EXPECT_TRUE(WaitFor([&] { return outcome.has_value(); }, 120000));
        QObject::disconnect(connection);
        return outcome.value_or(BatchOutcome());
    }
    QStringList musicFiles() const
    {
        return QDir(music()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir m_dir;
    ToolFolder m_tools;
    std::unique_ptr<FileConverter> m_converter;
    std::unique_ptr<BatchConversion> m_batch;
    QStringList m_started;
};
} // namespace

// "<MP3-WAV>" without a target folder: each result lands beside its source, in list order, and
// converted rows leave the list.
TEST_F(BatchConversionTest, BesideTheSources)
{
    ListRows rows(sounds({"a.mp3", "b.wav"}), TargetNamingInput());
    int announced = 0;
    QObject::connect(m_batch.get(), &BatchConversion::runStarted, [&](int n) { announced = n; });
    const BatchOutcome outcome = run(rows, BatchSettings(), nullptr);
    EXPECT_EQ(outcome.start, BatchOutcome::Start::Ran);
    EXPECT_EQ(outcome.converted, 2);
    EXPECT_EQ(outcome.failures, 0);
    EXPECT_EQ(announced, 2);
    EXPECT_EQ(rows.count(), 0);
    EXPECT_EQ(m_started, QStringList({"1 a.wav", "2 b.mp3"}));
    EXPECT_EQ(musicFiles(), QStringList({"a.mp3", "a.wav", "b.mp3", "b.wav"}));
    EXPECT_EQ(ProbeFile(music() + "b.mp3").tags.value("title"), "b");
}

// The batch returns at once and runs from its caller's event loop, with no loop of its own:
// its files, its tools' ticks and its end all come at the depth of the caller's loop.
TEST_F(BatchConversionTest, RunsOnTheCallersEventLoop)
{
    m_tools.replace("lame", "lame-slow.sh");
    qputenv("SLOW_LAME_GATE", QFile::encodeName(root() + "gate"));
    ListRows rows(sounds({"a.wav", "b.wav"}), TargetNamingInput());
    QList<int> levels;
    int ticks = 0;
    const auto note = [&] { levels << QThread::currentThread()->loopLevel(); };
    QObject::connect(m_batch.get(), &BatchConversion::fileStarted, note);
    QObject::connect(m_batch.get(), &BatchConversion::fileFinished, note);
    QObject::connect(&m_converter->runner(), &ToolRunner::tick, [&] {
        note();
        if (++ticks == 3)
            WriteAll(root() + "gate", "");
    });
    std::optional<BatchOutcome> outcome;
    QObject::connect(m_batch.get(), &BatchConversion::finished, [&](const BatchOutcome &o) {
        note();
        outcome = o;
    });
    m_batch->Start(rows, BatchSettings(), nullptr);
    EXPECT_TRUE(m_started.isEmpty());
    const bool over = WaitFor([&] { return outcome.has_value(); }, 60000);
    qunsetenv("SLOW_LAME_GATE");
    ASSERT_TRUE(over);
    EXPECT_EQ(outcome->converted, 2);
    EXPECT_GE(ticks, 3);
    EXPECT_EQ(levels.size(), 4 + ticks + 1);
    for (int level : levels)
        EXPECT_EQ(level, 0);
}

// An empty list or a target folder that does not exist ends the batch before any file.
TEST_F(BatchConversionTest, NothingToDo)
{
    ListRows none({}, TargetNamingInput());
    m_converter->OverwriteAll = true;
    m_converter->setStopRequested(true);
    EXPECT_EQ(run(none, BatchSettings(), nullptr).start, BatchOutcome::Start::NoFiles);
    EXPECT_FALSE(m_converter->OverwriteAll);
    EXPECT_FALSE(m_converter->stopRequested());

    ListRows rows(sounds({"a.wav"}), TargetNamingInput());
    BatchSettings settings;
    settings.targetFolder = root() + "nowhere/";
    EXPECT_EQ(run(rows, settings, nullptr).start, BatchOutcome::Start::InvalidTargetFolder);
    EXPECT_EQ(rows.count(), 1);
    EXPECT_TRUE(m_started.isEmpty());
}

// With a pattern the list's names decide, in the target folder, though pool lines are used
// up; without one the pool names the results; the MP3 title is the result's name.
TEST_F(BatchConversionTest, PatternAndPoolNames)
{
    QDir().mkpath(root() + "out");
    const QStringList sources = sounds({"x.wav", "y.wav"});
    ListNamePool pool({"first", "second", "third"});
    TargetNamingInput naming;
    naming.pattern = "Track %c";
    naming.usePool = true;
    ListRows rows(sources, naming, &pool);
    BatchSettings settings;
    settings.targetFolder = root() + "out";
    settings.patternSet = true;
    settings.usePool = true;
    EXPECT_EQ(run(rows, settings, &pool).converted, 2);
    EXPECT_EQ(pool.lines(), QStringList({"third"}));
    EXPECT_EQ(QDir(root() + "out").entryList(QDir::Files, QDir::Name),
              QStringList({"Track 01.mp3", "Track 02.mp3"}));
    EXPECT_EQ(ProbeFile(root() + "out/Track 02.mp3").tags.value("title"), "Track 02");

    naming.pattern.clear();
    ListRows pooled(sources, naming, &pool);
    settings.patternSet = false;
    settings.targetFolder.clear();
    EXPECT_EQ(run(pooled, settings, &pool).converted, 2);
    EXPECT_TRUE(pool.lines().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(music() + "third.mp3"));
    EXPECT_TRUE(QFileInfo::exists(music() + "y.mp3"));
}

// Bad sources fail one by one, the batch goes on, and nothing is lost.
TEST_F(BatchConversionTest, BadSourcesDoNotStopTheBatch)
{
    QDir().mkpath(music() + "folder.wav");
    ASSERT_TRUE(WriteAll(music() + "empty.wav", ""));
    ASSERT_TRUE(WriteAll(music() + "text.mp3", "no sound"));
    QStringList sources = {music() + "missing.wav", music() + "folder.wav", music() + "empty.wav",
                           music() + "text.mp3"};
    sources << sounds({"good.wav"});
    ListRows rows(sources, TargetNamingInput());
    QStringList reasons;
    QObject::connect(m_batch.get(), &BatchConversion::fileFinished,
                     [&](const QString &, const QString &, const ConvertResult &r) { reasons << r.reason; });
    BatchSettings settings;
    settings.deleteSources = true;
    const BatchOutcome outcome = run(rows, settings, nullptr);
    EXPECT_EQ(outcome.failures, 4);
    EXPECT_EQ(outcome.converted, 1);
    EXPECT_EQ(rows.m_sources, sources.mid(0, 4));
    EXPECT_EQ(reasons.size(), 5);
    EXPECT_EQ(musicFiles(), QStringList({"empty.wav", "folder.wav", "good.mp3", "text.mp3"}));
}

// Stop while the second of five files converts: the tool ends, the second row stays, the
// rest is not started, and the one failure is counted.
TEST_F(BatchConversionTest, StopEndsTheBatchAfterTheCurrentFile)
{
    m_tools.replace("lame", "lame-hangs-on-hang.sh");
    ListRows rows(sounds({"1.wav", "hang.wav", "3.wav", "4.wav", "5.wav"}), TargetNamingInput());
    QString current;
    QObject::connect(m_batch.get(), &BatchConversion::fileStarted,
                     [&](const QString &source) { current = source; });
    QObject::connect(&m_converter->runner(), &ToolRunner::waiting, [&] {
        if (current.endsWith("hang.wav"))
            m_converter->requestStop();
    });
    const BatchOutcome outcome = run(rows, BatchSettings(), nullptr);
    EXPECT_EQ(outcome.converted, 1);
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(rows.count(), 4);
    EXPECT_EQ(m_started, QStringList({"1 1.mp3", "2 hang.mp3"}));
    EXPECT_FALSE(QFileInfo::exists(music() + "hang.mp3"));
}

// Cancel in the overwrite question counts the file as failed and ends the batch after it;
// "Yes to all" from an earlier batch does not carry over.
TEST_F(BatchConversionTest, CancelEndsTheBatch)
{
    ListRows rows(sounds({"a.wav", "b.wav", "c.wav"}), TargetNamingInput());
    ASSERT_TRUE(WriteAll(music() + "b.mp3", "old"));
    QStringList asked;
    m_converter->setOverwriteQuestion([&](const QString &target) {
        asked << QFileInfo(target).fileName();
        return OverwriteAnswer::Cancel;
    });
    m_converter->OverwriteAll = true;
    const BatchOutcome outcome = run(rows, BatchSettings(), nullptr);
    EXPECT_EQ(asked, QStringList({"b.mp3"}));
    EXPECT_EQ(outcome.converted, 1);
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(ReadAll(music() + "b.mp3"), QByteArray("old"));
    EXPECT_FALSE(QFileInfo::exists(music() + "c.mp3"));
}

// "Delete sources" deletes a source only when its result was written whole: a result that
// does not fit on the target disk keeps its source, also while another result is written to
// the same disk at the same time.
TEST_F(BatchConversionTest, DeleteSourcesOnlyAfterCompleteTarget)
{
    for (const int parallel : {1, 2}) {
        SCOPED_TRACE(parallel);
        SmallDisk disk(96 * 1024);
        if (!disk.mounted())
            GTEST_SKIP() << "no rights to mount a small disk here";
        const QString big = music() + "big.flac";
        const QString small = music() + "small.mp3";
        ASSERT_TRUE(MakeSoundFile(big, 3000));
        ASSERT_TRUE(MakeSoundFile(small, 300));
        TargetNamingInput naming;
        naming.formatItem = "WAV";
        ListRows rows({big, small}, naming);
        BatchSettings settings;
        settings.targetFolder = disk.path();
        settings.deleteSources = true;
        settings.parallel = parallel;
        const BatchOutcome outcome = run(rows, settings, nullptr);
        EXPECT_EQ(outcome.failures, 1);
        EXPECT_EQ(outcome.converted, 1);
        EXPECT_EQ(rows.m_failures, QStringList({"not enough disk space in " + disk.path()}));
        EXPECT_TRUE(QFileInfo::exists(big));
        EXPECT_FALSE(QFileInfo::exists(small));
        EXPECT_TRUE(ProbeFile(disk.path() + "small.wav").ok);
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"small.wav"}));
        EXPECT_EQ(QDir(temp()).entryList(QDir::Files | QDir::Hidden), QStringList());
        QFile::remove(big);
    }
}

// With "Delete sources" a result reaches the disk before its source goes, even where it takes
// no other file's place; without it a new result is not flushed at all.
TEST_F(BatchConversionTest, ResultOnTheDiskBeforeItsSourceGoes)
{
    for (const bool deleteSources : {true, false}) {
        SCOPED_TRACE(deleteSources ? "delete sources" : "keep sources");
        const QStringList sources = sounds({"take.flac"});
        QStringList flushed;
        FsyncWatch::SetObserver([&](const QString &path) {
            flushed << QFileInfo(path).fileName() + (QFileInfo::exists(sources[0]) ? " source kept" : " source gone");
        });
        TargetNamingInput naming;
        naming.formatItem = "WAV";
        ListRows rows(sources, naming);
        BatchSettings settings;
        settings.deleteSources = deleteSources;
        const BatchOutcome outcome = run(rows, settings, nullptr);
        FsyncWatch::SetObserver(nullptr);
        EXPECT_EQ(outcome.converted, 1);
        EXPECT_EQ(QFileInfo::exists(sources[0]), !deleteSources);
        if (deleteSources) {
            EXPECT_FALSE(flushed.isEmpty());
            EXPECT_EQ(flushed.filter("source gone"), QStringList()) << flushed.join(", ").toStdString();
        } else {
            EXPECT_EQ(flushed, QStringList());
        }
        QFile::remove(music() + "take.wav");
    }
}

// Pool names are worked out before the batch and taken one per row in its turn: two rows
// named alike write one file, the later one fails and says why; a pool line that leads out of
// the folder, by ".." or from the root, is refused and used up all the same; a subfolder is
// no way out.
TEST_F(BatchConversionTest, PoolNamesPlannedAndTakenOnce)
{
    QDir().mkpath(music() + "sub");
    const QStringList sources = sounds({"1.wav", "2.wav", "3.wav", "4.wav", "5.wav"});
    ListNamePool pool({"same", "same", "../up", root() + "abs", "sub/in", "left"});
    TargetNamingInput naming;
    naming.usePool = true;
    ListRows rows(sources, naming, &pool);
    BatchSettings settings;
    settings.usePool = true;
    settings.deleteSources = true;
    m_converter->setOverwriteQuestion([](const QString &) { return OverwriteAnswer::YesToAll; });
    const BatchOutcome outcome = run(rows, settings, &pool);
    EXPECT_EQ(outcome.converted, 2);
    EXPECT_EQ(outcome.failures, 3);
    EXPECT_EQ(pool.lines(), QStringList({"left"}));
    EXPECT_EQ(rows.m_sources, QStringList({sources[1], sources[2], sources[3]}));
    EXPECT_EQ(rows.m_failures,
              QStringList({"another file of this batch is converted to " + music() + "same.mp3",
                           "the name ../up.mp3 leads out of the target folder",
                           "the name " + root() + "abs.mp3 leads out of the target folder"}));
    EXPECT_EQ(musicFiles(), QStringList({"2.wav", "3.wav", "4.wav", "same.mp3", "sub"}));
    EXPECT_TRUE(ProbeFile(music() + "sub/in.mp3").ok);
    EXPECT_FALSE(QFileInfo::exists(root() + "up.mp3"));
    EXPECT_EQ(QDir(root()).entryList({"*.mp3"}, QDir::Files), QStringList());
}

// A stopped batch takes no pool line for the rows it did not reach.
TEST_F(BatchConversionTest, StopKeepsThePoolLinesOfRowsNotTried)
{
    m_tools.replace("lame", "lame-hangs-on-hang.sh");
    ListRows rows(sounds({"1.wav", "hang.wav", "3.wav"}), TargetNamingInput());
    ListNamePool pool({"one", "hang", "three"});
    QObject::connect(&m_converter->runner(), &ToolRunner::waiting, [&] {
        if (m_started.size() == 2)
            m_converter->requestStop();
    });
    BatchSettings settings;
    settings.usePool = true;
    const BatchOutcome outcome = run(rows, settings, &pool);
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(m_started, QStringList({"1 one.mp3", "2 hang.mp3"}));
    EXPECT_EQ(pool.lines(), QStringList({"three"}));
}

namespace {
// What a batch did, as a user and the list see it.
struct BatchRecord
{
    QStringList questions; ///< targets asked about, in the order asked
    QStringList started;   ///< "position target" as the status window is told
    QStringList finished;  ///< "source: ok" or "source: reason", in the order reported
    QStringList poolLeft;  ///< the pool's lines after the run
    QStringList rowsLeft;  ///< the rows that stayed, with their marks
    QStringList results;   ///< the files in the folder after the run, with their titles
    int converted = 0, failures = 0;
    bool stopped = false;
    QStringList notReached;
};
} // namespace

// Two conversions at once give the same run as one at a time: targets, counters and pool
// names planned in list order, the overwrite questions asked in list order (their answers
// holding for the rows after them), pool lines taken and results reported in list order,
// although short files after a long one end first and a WAV's check is quicker than an M4A's.
// (An MP3 from another type than WAV takes the source's name as its title.)
TEST_F(BatchConversionTest, TwoAtOnceKeepTheOrderOfOneAtATime)
{
    auto runWith = [&](int parallel, int &mostTools) -> BatchRecord {
        QDir(music()).removeRecursively();
        QDir().mkpath(music());
        QStringList sources = sounds({"long.wav"});
        EXPECT_TRUE(MakeSoundFile(music() + "long.wav", 4000));
        sources << sounds({"b.m4a", "c.wav", "d.flac", "e.wav", "f.wav", "g.wav"});
        ListNamePool pool({"one", "two", "kept", "two", "replaced", "", "seven", "eight"});
        for (const char *existing : {"kept.mp3", "replaced.mp3", "g.mp3"})
            EXPECT_TRUE(WriteAll(music() + existing, "old"));
        TargetNamingInput naming;
        naming.formatItem = "MP3";
        naming.usePool = true;
        ListRows rows(sources, naming, &pool);
        BatchSettings settings;
        settings.usePool = true;
        settings.parallel = parallel;
        BatchRecord record;
        m_converter->setOverwriteQuestion([&](const QString &target) {
            record.questions << QFileInfo(target).fileName();
            // "Yes to all" on the second question holds for the third file that exists.
            return record.questions.size() == 1 ? OverwriteAnswer::No : OverwriteAnswer::YesToAll;
        });
        m_started.clear();
        int running = 0;
        mostTools = 0;
        const auto toolStarted = QObject::connect(&m_converter->runner(), &ToolRunner::started,
                                                  [&] { mostTools = std::max(mostTools, ++running); });
        const auto toolEnded = QObject::connect(&m_converter->runner(), &ToolRunner::finished, [&] { --running; });
        const auto fileDone = QObject::connect(
            m_batch.get(), &BatchConversion::fileFinished,
            [&](const QString &source, const QString &, const ConvertResult &r) {
                record.finished << QFileInfo(source).fileName() + ": " + (r.ok() ? "ok" : r.reason);
                // The pool's line of a row goes when the row is reported.
                record.finished.last() += " | pool " + QString::number(pool.lines().size());
            });
        const BatchOutcome outcome = run(rows, settings, &pool);
        QObject::disconnect(toolStarted);
        QObject::disconnect(toolEnded);
        QObject::disconnect(fileDone);
        record.started = m_started;
        record.poolLeft = pool.lines();
        for (int i = 0; i < rows.count(); ++i)
            record.rowsLeft << QFileInfo(rows.m_sources[i]).fileName() + " " + rows.m_failures[i];
        for (const QString &name : QDir(music()).entryList({"*.mp3"}, QDir::Files, QDir::Name)) {
            const ProbeResult probe = ProbeFile(music() + name);
            record.results << name + " " + (probe.ok ? probe.tags.value("title") : QString(ReadAll(music() + name)));
        }
        record.converted = outcome.converted;
        record.failures = outcome.failures;
        record.stopped = outcome.stopped;
        record.notReached = outcome.notReached;
        return record;
    };
    int mostOne = 0, mostTwo = 0;
    const BatchRecord one = runWith(1, mostOne);
    const BatchRecord two = runWith(2, mostTwo);
    EXPECT_EQ(mostOne, 1);
    EXPECT_EQ(mostTwo, 2);
    EXPECT_EQ(one.questions, QStringList({"kept.mp3", "replaced.mp3"}));
    EXPECT_EQ(one.started, QStringList({"1 one.mp3", "2 two.mp3", "3 kept.mp3", "4 two.mp3", "5 replaced.mp3",
                                        "6 f.mp3", "7 g.mp3"}));
    EXPECT_EQ(one.converted, 5);
    EXPECT_EQ(one.failures, 2);
    EXPECT_EQ(one.poolLeft, QStringList({"", "seven", "eight"}));
    EXPECT_EQ(one.results, QStringList({"f.mp3 f", "g.mp3 g", "kept.mp3 old", "one.mp3 one", "replaced.mp3 replaced",
                                        "two.mp3 b"}));
    for (const auto &[name, a, b] : {std::tuple("questions", one.questions, two.questions),
                                     std::tuple("started", one.started, two.started),
                                     std::tuple("finished", one.finished, two.finished),
                                     std::tuple("pool", one.poolLeft, two.poolLeft),
                                     std::tuple("rows", one.rowsLeft, two.rowsLeft),
                                     std::tuple("results", one.results, two.results),
                                     std::tuple("not reached", one.notReached, two.notReached)})
        EXPECT_EQ(a, b) << name;
    EXPECT_EQ(one.converted, two.converted);
    EXPECT_EQ(one.failures, two.failures);
}

// Bad input with two conversions at once: each file fails on its own with a reason or
// converts what it holds, the batch goes on, and no source is touched. A cut-off MP3 and a
// WAV whose header claims more than the file holds convert the sound they have; a text under
// each extension the converter takes fails before any tool runs.
TEST_F(BatchConversionTest, BadInputWithTwoAtOnce)
{
    QStringList sources = sounds({"good.wav"});
    const QString cut = music() + "cut.mp3";
    ASSERT_TRUE(MakeSoundFile(cut, 4000));
    const QByteArray mp3 = ReadAll(cut);
    ASSERT_TRUE(WriteAll(cut, mp3.left(mp3.size() / 2)));
    sources << cut;
    const QString lying = music() + "lying.wav";
    ASSERT_TRUE(WriteToneWav(lying, 1000));
    QByteArray wav = ReadAll(lying);
    const quint32 claimed = 44100 * 4 * 10; // ten seconds in the header, one in the file
    for (int i = 0; i < 4; ++i)
        wav[40 + i] = char((claimed >> (8 * i)) & 0xff);
    ASSERT_TRUE(WriteAll(lying, wav));
    sources << lying;
    QStringList texts;
    for (const QString &type : ConverterSourceTypes()) {
        texts << music() + "text-" + type.toLower() + "." + type.toLower();
        ASSERT_TRUE(WriteAll(texts.last(), "This is a text, not a sound.\n"));
    }
    sources << texts;
    QMap<QString, QByteArray> before;
    for (const QString &source : sources)
        before[source] = ReadAll(source);
    TargetNamingInput naming;
    naming.formatItem = "<MP3-WAV>";
    ListRows rows(sources, naming);
    BatchSettings settings;
    settings.parallel = 2;
    QMap<QString, QString> reasons;
    QObject::connect(m_batch.get(), &BatchConversion::fileFinished,
                     [&](const QString &source, const QString &, const ConvertResult &r) {
                         reasons[QFileInfo(source).fileName()] = r.ok() ? "ok" : r.reason;
                     });
    const BatchOutcome outcome = run(rows, settings, nullptr);
    EXPECT_EQ(outcome.converted, 3);
    EXPECT_EQ(outcome.failures, int(texts.size()));
    EXPECT_EQ(reasons.value("good.wav"), "ok");
    EXPECT_EQ(reasons.value("cut.mp3"), "ok");
    EXPECT_NEAR(ProbeFile(music() + "cut.wav").duration, 2.0, 0.3);
    EXPECT_EQ(reasons.value("lying.wav"), "ok");
    EXPECT_NEAR(ProbeFile(music() + "lying.mp3").duration, 1.0, 0.1);
    EXPECT_EQ(ReadAll(cut), before[cut]);
    for (const QString &text : texts) {
        const QString name = QFileInfo(text).fileName();
        EXPECT_TRUE(reasons.value(name).startsWith("not a readable sound file")) << name.toStdString() << ": "
                                                                                 << reasons.value(name).toStdString();
        EXPECT_EQ(ReadAll(text), before[text]);
    }
    EXPECT_EQ(ReadAll(lying), before[lying]);
    EXPECT_EQ(QDir(temp()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// A source written to while it is converted is no longer what the result holds: "Delete
// sources" keeps it, with two conversions at once as with one.
TEST_F(BatchConversionTest, SourceChangedDuringConversionStays)
{
    m_tools.replace("lame", "lame-slow.sh");
    const QString gate = root() + "gate";
    qputenv("SLOW_LAME_GATE", QFile::encodeName(gate));
    const QStringList sources = sounds({"a.wav", "b.wav"});
    QByteArray changed;
    ASSERT_TRUE(WriteToneWav(root() + "other.wav", 700));
    changed = ReadAll(root() + "other.wav");
    ListRows rows(sources, TargetNamingInput());
    BatchSettings settings;
    settings.parallel = 2;
    settings.deleteSources = true;
    // The user saves a new version of a.wav while its encoder runs.
    QObject::connect(&m_converter->runner(), &ToolRunner::waiting, [&] {
        if (!QFileInfo::exists(gate)) {
            WriteAll(sources[0], changed);
            WriteAll(gate, "");
        }
    });
    const BatchOutcome outcome = run(rows, settings, nullptr);
    qunsetenv("SLOW_LAME_GATE");
    EXPECT_EQ(outcome.converted, 2);
    EXPECT_EQ(ReadAll(sources[0]), changed);
    EXPECT_FALSE(QFileInfo::exists(sources[1]));
    EXPECT_NEAR(ProbeFile(music() + "a.mp3").duration, 0.3, 0.1);
}
