// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// The playlist window of the running program, playing on the virtual sound card.
#include "AudioTestTools.h"
#include "CaptionFit.h"
#include "MessageAnswers.h"
#include "ProgramUnderTest.h"
#include "dialogs/ui/TFrmOptions.h"
#include "playlist/ui/TFrmPlayList.h"
#include "shell/ui/PlayListDevice.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {
class PlayList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(qgetenv("WAVORIN_AUDIO"), QByteArray("virtual"));
        list = p.main->FrmPlayList();
        folder = p.inst.root() + "music/";
        QDir().mkpath(folder);
    }

    // A tone of the given length in the music folder; ".mp3" names are encoded by lame.
    QString tone(const QString &name, double seconds)
    {
        const QString path = folder + name;
        if (!name.endsWith(".mp3"))
            return MakeTone(path, seconds, 440) ? path : QString();
        const QString wav = folder + ".source-" + name + ".wav";
        if (!MakeTone(wav, seconds, 440))
            return QString();
        QProcess lame;
        lame.start(p.inst.programFolder() + "bin/lame", {"--quiet", wav, path});
        return lame.waitForFinished(30000) && lame.exitCode() == 0 && QFile::exists(path) ? path : QString();
    }

    // Runs steps inside the playlist, opened with F5 as the user opens it; the window is closed
    // afterwards (after 60 s at the latest, so a failing test cannot hang).
    void inPlayList(const std::function<void()> &steps)
    {
        p.main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(p.main.get()));
        QTimer::singleShot(0, list, [this, steps] {
            EXPECT_TRUE(list->isVisible());
            steps();
            list->close();
        });
        QTimer::singleShot(60000, list, [this] { list->close(); });
        QTest::keyClick(p.main.get(), Qt::Key_F5);
        EXPECT_FALSE(list->isVisible());
    }

    // The file labels the list shows while it plays, each once in the order seen, until the
    // timer stops (or timeoutMs). Polled at 5 ms, ten times as often as the list moves.
    QStringList labelsUntilDone(int timeoutMs = 15000)
    {
        QStringList labels;
        QElapsedTimer clock;
        clock.start();
        while (list->TimPlay->isActive() && clock.elapsed() < timeoutMs) {
            const QString text = list->LblFileName->text();
            if (labels.isEmpty() || labels.last() != text)
                labels << text;
            QTest::qWait(5);
        }
        return labels;
    }

    bool waitForLabel(const QString &text, int timeoutMs = 5000)
    {
        return WaitFor([&] { return list->LblFileName->text() == text; }, timeoutMs);
    }

    void select(std::initializer_list<int> rows)
    {
        list->LisPlayList->clearSelection();
        for (int row : rows)
            list->LisPlayList->topLevelItem(row)->setSelected(true);
    }

    ProgramUnderTest p;
    TFrmPlayList *list = nullptr;
    QString folder;
};

// F5, three files added, Play: they play one after the other, each for its length, with
// "name (n/3)" in the label, and the list stops after the last, keeping its label.
TEST_F(PlayList, PlaysThreeInTurn)
{
    const QStringList files = {tone("one.wav", 0.4), tone("two.mp3", 0.4), tone("three.wav", 0.4)};
    for (const QString &f : files)
        ASSERT_FALSE(f.isEmpty());
    QStringList labels;
    qint64 took = 0;
    inPlayList([&] {
        for (const QString &f : files)
            list->AddEntry(f);
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(list->BtnPlay, Qt::LeftButton);
        labels = labelsUntilDone();
        took = clock.elapsed();
        EXPECT_EQ(list->LblFileName->text(), QString("three.wav (3/3)"));
        EXPECT_EQ(list->LblPos->text(), QString("00:00:00.400"));
        EXPECT_FALSE(list->isPlaying());
        EXPECT_FALSE(p.main->playListDevice().device().isOpen());
    });
    EXPECT_EQ(labels, QStringList({"...", "one.wav (1/3)", "two.mp3 (2/3)", "three.wav (3/3)"}));
    EXPECT_GE(took, 1200);
    EXPECT_LT(took, 6000);
}

// With "View time in milliseconds" ticked the two time labels show plain milliseconds.
TEST_F(PlayList, TimesInMilliseconds)
{
    const QString file = tone("short.wav", 0.3);
    p.main->FrmOptions()->ChbMilliseconds->setChecked(true);
    inPlayList([&] {
        list->AddEntry(file);
        list->BtnPlay->click();
        labelsUntilDone();
        EXPECT_EQ(list->LblPos->text(), QString("300"));
        bool plain = false;
        list->LblPlayPos->text().toInt(&plain);
        EXPECT_TRUE(plain) << list->LblPlayPos->text().toStdString();
    });
}

// With rows selected, Play starts at the first selected one and goes on to the end.
TEST_F(PlayList, StartsAtFirstSelectedRow)
{
    const QStringList files = {tone("a.wav", 0.3), tone("b.wav", 0.3), tone("c.wav", 0.3)};
    QStringList labels;
    inPlayList([&] {
        for (const QString &f : files)
            list->AddEntry(f);
        select({2, 1});
        list->BtnPlay->click();
        labels = labelsUntilDone();
    });
    EXPECT_EQ(labels, QStringList({"...", "b.wav (2/3)", "c.wav (3/3)"}));
}

// A double-click on a row plays from that row.
TEST_F(PlayList, DoubleClickPlays)
{
    const QStringList files = {tone("a.wav", 0.3), tone("b.wav", 0.3)};
    QStringList labels;
    inPlayList([&] {
        for (const QString &f : files)
            list->AddEntry(f);
        QTreeWidget *view = list->LisPlayList;
        const QRect row = view->visualItemRect(view->topLevelItem(1));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, row.center());
        labels = labelsUntilDone();
    });
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_EQ(labels.last(), QString("b.wav (2/2)"));
    EXPECT_FALSE(labels.contains("a.wav (1/2)"));
}

// Play while playing starts again from the first selected row: the playing one unless the
// user selected another. Stop shows "..." and leaves the entry stopped; Play goes on from the
// selection.
TEST_F(PlayList, PlayAgainAndStop)
{
    const QStringList files = {tone("a.wav", 2), tone("b.wav", 2), tone("c.wav", 0.3)};
    inPlayList([&] {
        for (const QString &f : files)
            list->AddEntry(f);
        select({1});
        list->BtnPlay->click();
        ASSERT_TRUE(waitForLabel("b.wav (2/3)"));
        QTest::qWait(300);
        const qint64 before = p.main->playListDevice().position();
        list->BtnPlay->click();
        ASSERT_TRUE(WaitFor([&] { return list->isPlaying() && p.main->playListDevice().position() < before; }));
        EXPECT_EQ(list->currentIndex(), 1);

        select({0});
        list->BtnPlay->click();
        EXPECT_TRUE(waitForLabel("a.wav (1/3)"));

        list->BtnStop->click();
        EXPECT_EQ(list->LblFileName->text(), QString("..."));
        EXPECT_FALSE(list->TimPlay->isActive());
        EXPECT_TRUE(p.main->playListDevice().isStopped());
        EXPECT_EQ(list->currentIndex(), -1);

        select({2});
        list->BtnPlay->click();
        EXPECT_TRUE(waitForLabel("c.wav (3/3)"));
        labelsUntilDone();
    });
}

// Closing the window stops what it plays.
TEST_F(PlayList, ClosingStops)
{
    const QString file = tone("long.wav", 5);
    inPlayList([&] {
        list->AddEntry(file);
        list->BtnPlay->click();
        ASSERT_TRUE(waitForLabel("long.wav (1/1)"));
    });
    EXPECT_FALSE(list->TimPlay->isActive());
    EXPECT_FALSE(p.main->playListDevice().isPlaying());
    EXPECT_EQ(list->LblFileName->text(), QString("..."));
}

// Removing the row that plays stops it at once and the entry after it plays next, counted in
// the changed list; removing another row leaves the playing one alone and the next entry is
// the one after it; removing all rows, or Clear, stops the list. Nothing plays a row that is
// gone, and nothing breaks.
TEST_F(PlayList, RemovingRowsWhilePlaying)
{
    const QStringList files = {tone("a.wav", 1.5), tone("b.wav", 1.5), tone("c.wav", 1.5), tone("d.wav", 0.3),
                               tone("e.wav", 1.5)};
    inPlayList([&] {
        for (const QString &f : files)
            list->AddEntry(f);
        list->BtnPlay->click();
        ASSERT_TRUE(waitForLabel("a.wav (1/5)"));

        // The playing row goes: b takes its place at once.
        select({0});
        list->BtnRemove->click();
        EXPECT_EQ(list->Paths(), files.mid(1));
        ASSERT_TRUE(waitForLabel("b.wav (1/4)", 300));
        EXPECT_EQ(p.main->playListDevice().device().fileName(), files[1]);
        EXPECT_TRUE(p.main->playListDevice().isPlaying());
        EXPECT_EQ(list->currentIndex(), 0);

        // A row above and a row below the playing one go: b plays on, its label follows its
        // place, and d comes after it.
        list->AddEntry(files[0]);
        QTreeWidget *view = list->LisPlayList;
        view->insertTopLevelItem(0, view->takeTopLevelItem(4));
        ASSERT_EQ(list->Paths(), QStringList({files[0], files[1], files[2], files[3], files[4]}));
        select({0, 2});
        const qint64 position = p.main->playListDevice().position();
        list->BtnRemove->click();
        EXPECT_EQ(list->Paths(), QStringList({files[1], files[3], files[4]}));
        EXPECT_TRUE(waitForLabel("b.wav (1/3)", 300));
        EXPECT_GE(p.main->playListDevice().position(), position);
        EXPECT_TRUE(waitForLabel("d.wav (2/3)", 3000));
        EXPECT_TRUE(waitForLabel("e.wav (3/3)", 3000));

        // All rows go while e plays.
        view->selectAll();
        list->BtnRemove->click();
        EXPECT_EQ(view->topLevelItemCount(), 0);
        EXPECT_FALSE(list->TimPlay->isActive());
        EXPECT_FALSE(list->isPlaying());
        EXPECT_FALSE(p.main->playListDevice().isPlaying());
        EXPECT_EQ(list->LblFileName->text(), QString("..."));
        QTest::qWait(200);
        EXPECT_EQ(list->LblFileName->text(), QString("..."));

        // Clear while playing.
        for (const QString &f : files)
            list->AddEntry(f);
        list->BtnPlay->click();
        ASSERT_TRUE(waitForLabel("a.wav (1/5)"));
        list->BtnClear->click();
        EXPECT_FALSE(list->TimPlay->isActive());
        EXPECT_FALSE(p.main->playListDevice().isPlaying());
        EXPECT_EQ(list->LblFileName->text(), QString("..."));

        // And Play on the empty list ends at once.
        list->BtnPlay->click();
        EXPECT_TRUE(WaitFor([&] { return !list->TimPlay->isActive(); }, 500));
    });
}

// Entries that cannot be played (missing, empty, not audio, deleted while listed) each bring
// "Playback failed." once, with the reason below it, never two messages at once even when the
// user takes time to read; the list goes on past them and plays the good one.
TEST_F(PlayList, BadEntriesReportedOnceEach)
{
    const QString good = tone("good.wav", 0.3);
    const QString deleted = tone("deleted.wav", 0.3);
    WriteAll(folder + "empty.wav", "");
    WriteAll(folder + "words.mp3", "these are words, not sound");
    const QStringList files = {folder + "missing.wav", folder + "empty.wav", folder + "words.mp3", good, deleted};
    QStringList labels;
    MessageAnswers answers({"OK", "OK", "OK", "OK", "OK"});
    answers.setReadingTime(300);
    QStringList sizes, dates;
    inPlayList([&] {
        for (const QString &f : files)
            list->AddEntry(f);
        for (int row = 0; row < list->LisPlayList->topLevelItemCount(); ++row) {
            sizes << list->LisPlayList->topLevelItem(row)->text(TFrmPlayList::ColSize);
            dates << list->LisPlayList->topLevelItem(row)->text(TFrmPlayList::ColDate);
        }
        QFile::remove(deleted);
        list->BtnPlay->click();
        labels = labelsUntilDone(20000);
    });
    EXPECT_EQ(sizes[0], QString("0 KB"));
    EXPECT_EQ(dates[0], QString());
    EXPECT_FALSE(dates[4].isEmpty());
    ASSERT_EQ(answers.seen().size(), 4);
    for (const MessageAnswers::Seen &seen : answers.seen())
        EXPECT_EQ(seen.text, QString("Playback failed."));
    const QStringList bad = {"missing.wav", "empty.wav", "words.mp3", "deleted.wav"};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(answers.seen()[i].reason.contains(bad[i])) << answers.seen()[i].reason.toStdString();
    EXPECT_EQ(answers.mostAtOnce(), 1);
    EXPECT_TRUE(labels.contains("good.wav (4/5)"));
}

// Sorting by a column title: sizes as text (1000 KB before 200 KB), again reverses; dates
// chronologically; names as the locale orders them, again reversed; the captions stay the
// file names and the selection stays on its rows.
TEST_F(PlayList, SortingByColumns)
{
    WriteAll(folder + "b.wav", QByteArray(200 * 1024, 'x'));
    WriteAll(folder + "a.wav", QByteArray(1000 * 1024, 'x'));
    WriteAll(folder + "c.wav", QByteArray(30 * 1024, 'x'));
    const QDateTime base(QDate(2018, 9, 12), QTime(10, 0));
    const struct { const char *name; int days; } ages[] = {{"b.wav", -2}, {"a.wav", 0}, {"c.wav", -1}};
    for (const auto &a : ages) {
        QFile f(folder + a.name);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(base.addDays(a.days), QFileDevice::FileModificationTime));
    }
    QList<QStringList> orders;
    QStringList captions;
    QString selected;
    inPlayList([&] {
        for (const char *name : {"b.wav", "a.wav", "c.wav"})
            list->AddEntry(folder + name);
        select({2});
        QHeaderView *header = list->LisPlayList->header();
        auto clickTitle = [&](int column) {
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
            QStringList names;
            for (const QString &path : list->Paths())
                names << QFileInfo(path).fileName();
            orders << names;
        };
        for (int column : {TFrmPlayList::ColSize, TFrmPlayList::ColSize, TFrmPlayList::ColDate,
                           TFrmPlayList::ColName, TFrmPlayList::ColName})
            clickTitle(column);
        for (int row = 0; row < list->LisPlayList->topLevelItemCount(); ++row) {
            QTreeWidgetItem *item = list->LisPlayList->topLevelItem(row);
            captions << item->text(TFrmPlayList::ColName);
            if (item->isSelected())
                selected = item->text(TFrmPlayList::ColName);
        }
    });
    EXPECT_EQ(orders, QList<QStringList>({{"a.wav", "b.wav", "c.wav"},
                                           {"c.wav", "b.wav", "a.wav"},
                                           {"b.wav", "c.wav", "a.wav"},
                                           {"a.wav", "b.wav", "c.wav"},
                                           {"c.wav", "b.wav", "a.wav"}}));
    EXPECT_EQ(captions, QStringList({"c.wav", "b.wav", "a.wav"}));
    EXPECT_EQ(selected, QString("c.wav"));
}

// Add takes several files from the open dialog in its order; a drop takes WAV and MP3 files in
// any letter case, in the drop's order, and passes over others without a word.
TEST_F(PlayList, AddAndDrop)
{
    const QStringList files = {tone("x.wav", 0.1), tone("y.wav", 0.1)};
    WriteAll(folder + "Loud.Mp3", "x");
    WriteAll(folder + "quiet.ogg", "x");
    WriteAll(folder + "Soft.WAV", "x");
    MessageAnswers answers;
    QStringList added, dropped;
    QStringList filters;
    inPlayList([&] {
        QTimer::singleShot(0, list, [&] {
            ASSERT_TRUE(WaitFor([] { return qobject_cast<QFileDialog *>(QApplication::activeModalWidget()); }));
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            filters = dialog->nameFilters();
            dialog->setDirectory(folder);
            dialog->findChild<QLineEdit *>("fileNameEdit")->setText("\"y.wav\" \"x.wav\"");
            static_cast<QDialog *>(dialog)->accept();
        });
        list->BtnAdd->click();
        added = list->Paths();

        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(folder + "Loud.Mp3"), QUrl::fromLocalFile(folder + "quiet.ogg"),
                      QUrl::fromLocalFile(folder + "Soft.WAV"), QUrl("https://example.org/remote.mp3")});
        const QPoint at = list->LisPlayList->geometry().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list, &drop);
        dropped = list->Paths().mid(2);
    });
    EXPECT_EQ(filters, QStringList({"Audio files (*.mp3 *.MP3 *.wav *.WAV)", "MP3 (*.mp3 *.MP3)", "WAV (*.wav *.WAV)"}));
    EXPECT_EQ(added, QStringList({files[1], files[0]}));
    EXPECT_EQ(dropped, QStringList({folder + "Loud.Mp3", folder + "Soft.WAV"}));
    EXPECT_TRUE(answers.seen().isEmpty());
}
} // namespace

namespace {
// At its smallest size, in every shipped language and with the designed font and one 1.5 times
// as high, the playlist's buttons and time labels show their whole texts; the time labels and
// the Play and Stop buttons keep their places at the right edge (9 pixels, 12 between the
// labels, 6 between the buttons on a 96 dpi screen).
TEST(PlayListLayout, SmallestSizeInEveryLanguage)
{
    for (const QByteArray &language : ShippedLanguages()) {
        for (const FontCase &font : FontCases()) {
            SCOPED_TRACE((language + ", " + font.name).toStdString());
            ProgramUnderTest p(language, font.settings);
            TFrmPlayList *list = p.main->FrmPlayList();
            list->show();
            list->resize(1, 1);
            QTest::qWait(50);
            EXPECT_GE(list->width(), 400);
            EXPECT_GE(list->height(), 150);
            // A long file name gives way to the times beside it.
            EXPECT_EQ(CutCaptions(list, {"LblFileName"}), QStringList());
            EXPECT_LE(list->BtnClear->geometry().right(), list->BtnPlay->geometry().left());
            const int right = list->PnlButtons->width();
            EXPECT_EQ(right - list->LblPos->geometry().right() - 1, 9);
            EXPECT_EQ(list->LblPos->geometry().left() - list->LblPlayPos->geometry().right() - 1, 12);
            EXPECT_EQ(right - list->BtnStop->geometry().right() - 1, 9);
            EXPECT_EQ(list->BtnStop->geometry().left() - list->BtnPlay->geometry().right() - 1, 6);
            EXPECT_GT(list->LisPlayList->height(), 0);
            list->close();
        }
    }
}
} // namespace
