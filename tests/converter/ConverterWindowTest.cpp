// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "converter/ui/TFrmConvert.h"

#include "ModalAnswer.h"
#include "TestFolders.h"
#include "converter/FileConverter.h"
#include "converter/NamePool.h"
#include "files/TypeLists.h"
#include "files/ToolRunner.h"
#include "converter/ui/FileListView.h"
#include "converter/ui/TFrmFilePool.h"
#include "converter/ui/TFrmProgress.h"
#include "shell/ui/TFrmMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QAbstractButton>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {
/// Catches what the window hands to the desktop's "open" action.
class OpenedUrls : public QObject
{
    Q_OBJECT

public:
    OpenedUrls() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedUrls() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> urls;

public slots:
    void open(const QUrl &url) { urls << url; }
};

/// Sends a file manager's drag of local files onto a widget: enter, move and drop.
bool dropFiles(QWidget *target, const QStringList &paths, QPoint position = QPoint(5, 5))
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    QDragEnterEvent enter(position, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(position, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(position), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}


/// A WAV file of a 440 Hz tone: 16 bit stereo at 44100 Hz.
QByteArray toneWav(int milliseconds)
{
    const int frames = 44100 * milliseconds / 1000;
    QByteArray data;
    data.reserve(frames * 4);
    for (int i = 0; i < frames; ++i) {
        const qint16 v = qint16(8000 * std::sin(2 * M_PI * 440 * i / 44100.0));
        for (int channel = 0; channel < 2; ++channel) {
            data.append(char(v & 0xff));
            data.append(char((v >> 8) & 0xff));
        }
    }
    auto le32 = [](quint32 v) { QByteArray b(4, 0); for (int i = 0; i < 4; ++i) b[i] = char(v >> (8 * i)); return b; };
    auto le16 = [](quint16 v) { QByteArray b(2, 0); b[0] = char(v); b[1] = char(v >> 8); return b; };
    return "RIFF" + le32(36 + data.size()) + "WAVEfmt " + le32(16) + le16(1) + le16(2) + le32(44100)
           + le32(44100 * 4) + le16(4) + le16(16) + "data" + le32(data.size()) + data;
}

/// The tags of an audio file as ffprobe reads them, "key=value" per line.
QString probeTags(const QString &path)
{
    QProcess probe;
    probe.start("ffprobe", {"-v", "quiet", "-show_entries", "format_tags=title,artist", "-of",
                            "default=noprint_wrappers=1", path});
    probe.waitForFinished(10000);
    return QString::fromUtf8(probe.readAllStandardOutput()).toLower();
}

class ConverterWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        main = std::make_unique<TFrmMain>(inst.programFolder(), QStringList());
        main->show();
        conv = main->FrmConvert();
        pool = main->FrmFilePool();
        // The described runs go one file after the other; the tests of several at once say so.
        conv->SpnParallel->setValue(1);
    }

    void TearDown() override
    {
        conv->hide();
        main->close();
    }

    /// Shows the converter as the user sees it, but without modality, so that ModalAnswer
    /// meets only the dialogs the converter opens.
    void showConverter()
    {
        conv->setWindowModality(Qt::NonModal);
        conv->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(conv));
    }

    QString file(const QString &name, const QByteArray &bytes = "data")
    {
        const QString path = files.path() + QLatin1Char('/') + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        WriteAll(path, bytes);
        return path;
    }

    QStringList captions() const
    {
        QStringList result;
        for (int row = 0; row < conv->LisFiles->topLevelItemCount(); ++row)
            result << conv->LisFiles->topLevelItem(row)->text(0);
        return result;
    }

    QList<int> selectedRows() const
    {
        QList<int> rows;
        for (int row = 0; row < conv->LisFiles->topLevelItemCount(); ++row) {
            if (conv->LisFiles->topLevelItem(row)->isSelected())
                rows << row;
        }
        return rows;
    }

    void addFiles(const QStringList &names)
    {
        for (const QString &name : names)
            conv->AddSourceFile(file(name));
        conv->CbbTargetFormatClick();
    }

    QPoint rowCentre(int row) const
    {
        return conv->LisFiles->visualItemRect(conv->LisFiles->topLevelItem(row)).center();
    }

    /// Clicks Convert and waits until the run is over and its closing messages are answered.
    void convertClick()
    {
        conv->BtnConvert->click();
        EXPECT_TRUE(WaitFor([&] { return !conv->IsConverting(); }, 120000));
    }

    void chooseFormat(const QString &item)
    {
        conv->CbbTargetFormat->setCurrentIndex(conv->CbbTargetFormat->findText(item));
    }

    int s(int n) const { return main->ScaleForScreen(n); }

    QStringList sourceWavs(const QStringList &names, int milliseconds = 300)
    {
        QStringList paths;
        for (const QString &name : names)
            paths << file(name, toneWav(milliseconds));
        return paths;
    }

    /// Replaces the installation's lame by a test double: the first encoding runs the real
    /// lame, every later one hangs until it is stopped.
    void lameHangsAfterFirstDouble()
    {
        const QString lame = inst.programFolder() + "bin/lame";
        const QString real = QFileInfo(lame).symLinkTarget();
        QFile::remove(lame);
        WriteAll(lame, "#!/bin/sh\n"
                       "calls=\"$(dirname \"$0\")/lame-calls\"\n"
                       "n=$(cat \"$calls\" 2>/dev/null || echo 0)\n"
                       "echo $((n + 1)) > \"$calls\"\n"
                       "[ \"$n\" = 0 ] && exec " + real.toUtf8() + " \"$@\"\n"
                       "exec sleep 60\n");
        QFile::setPermissions(lame, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    TestInstallation inst;
    QTemporaryDir files;
    std::unique_ptr<TFrmMain> main;
    TFrmConvert *conv = nullptr;
    TFrmFilePool *pool = nullptr;
};
} // namespace

// Without a language file every caption, column title and kept message is the default, set
// again at every showing.
TEST_F(ConverterWindow, TextsOnEveryShowing)
{
    showConverter();
    EXPECT_EQ(conv->windowTitle(), QString("Pellmore Wavorin - Audio converter"));
    EXPECT_EQ(conv->BtnAdd->text(), QString("Add"));
    EXPECT_EQ(conv->BtnRemove->text(), QString("Remove"));
    EXPECT_EQ(conv->BtnRemoveAll->text(), QString("Clear"));
    EXPECT_EQ(conv->BtnConvert->text(), QString("Convert files"));
    EXPECT_EQ(conv->LisFiles->headerItem()->text(0), QString("Origin name"));
    EXPECT_EQ(conv->LisFiles->headerItem()->text(2), QString("Target name"));
    EXPECT_EQ(conv->LblReplace->text(), QString("(%c = counter, %f = folder, %n = filename)"));
    EXPECT_EQ(conv->m_aMFailedToConvert, QString("Failed to convert %d files!"));
    EXPECT_EQ(conv->CbbTargetFormat->count(), 21);
    EXPECT_EQ(conv->CbbTargetFormat->currentText(), QString("<MP3-WAV>"));
    EXPECT_EQ(conv->EdtDigits->text(), QString("2"));
    EXPECT_EQ(conv->CbbBitrate->currentText(), QString("192"));
    EXPECT_FALSE(conv->ImgList.value(1).isNull());
    EXPECT_FALSE(conv->LisFiles->headerItem()->icon(0).isNull());

    conv->hide();
    main->languageStore().WriteString("FrmConv.BtnAdd", "Hinzufügen");
    main->languageStore().WriteString("FrmConv.m_aMNoFiles", "Keine Dateien!");
    showConverter();
    EXPECT_EQ(conv->BtnAdd->text(), QString("Hinzufügen"));
    EXPECT_EQ(conv->m_aMNoFiles, QString("Keine Dateien!"));
}

// Drops from a file manager add files whose extension occurs anywhere in the type list
// (a.mp and b.A included) and refuse d.xyz and names without extension; the target names
// appear at once.
TEST_F(ConverterWindow, DropFromFileManager)
{
    showConverter();
    const QStringList dropped = {file("song.wav"), file("a.mp"), file("b.A"), file("d.xyz"),
                                 file("noext"), file("Tune.MP3")};
    EXPECT_TRUE(dropFiles(conv->LisFiles->viewport(), dropped));
    EXPECT_EQ(captions(), QStringList({"song.wav", "a.mp", "b.A", "Tune.MP3"}));
    EXPECT_EQ(conv->TargetNames(), QStringList({"song.mp3", "a.mp3", "b.mp3", "Tune.wav"}));
    EXPECT_EQ(conv->SourcePaths().first(), dropped.first());

    // A drop elsewhere on the window counts too, and the same file twice gives two rows.
    EXPECT_TRUE(dropFiles(conv->EdtYear->parentWidget(), {dropped.first()}));
    EXPECT_EQ(captions().size(), 5);
    EXPECT_EQ(captions().last(), QString("song.wav"));
}

// The add dialog offers every type the converter converts from, at once and one by one, and
// any file; it appends the chosen files in the dialog's order.
TEST_F(ConverterWindow, AddByDialog)
{
    showConverter();
    const QString a = file("one.wav");
    const QString b = file("two.ogg");
    const QStringList filters = conv->OpdFiles->nameFilters();
    EXPECT_EQ(filters.size(), 23);
    EXPECT_TRUE(filters.first().startsWith("Audio files (*.WAV *.wav *.MP3 *.mp3 *.OGG *.ogg *.3GP"))
        << filters.first().toStdString();
    for (const char *type : {"FLAC", "M4A", "OPUS", "WMA", "AMR"})
        EXPECT_TRUE(filters.first().contains(QString("*.") + type)) << type;
    EXPECT_FALSE(filters.first().contains("*.CDA"));
    EXPECT_EQ(filters.last(), QString("All files (*)"));
    QTimer::singleShot(50, conv, [&] {
        ASSERT_TRUE(WaitFor([&] { return conv->OpdFiles->isVisible(); }));
        conv->OpdFiles->setDirectory(files.path());
        // Typed into the name box, as a person picks several files.
        auto *name = conv->OpdFiles->findChild<QLineEdit *>("fileNameEdit");
        ASSERT_TRUE(name);
        name->setText("\"one.wav\" \"two.ogg\"");
        static_cast<QDialog *>(conv->OpdFiles)->accept();
        if (conv->OpdFiles->isVisible())
            conv->OpdFiles->reject();
    });
    conv->BtnAdd->click();
    EXPECT_EQ(conv->SourcePaths(), QStringList({a, b}));
    EXPECT_EQ(conv->TargetNames(), QStringList({"one.mp3", "two.mp3"}));
}

// Format, pattern and digits rename every row as soon as they change.
TEST_F(ConverterWindow, NamesFollowTheControls)
{
    showConverter();
    addFiles({"Best/a.wav", "Best/b.mp3", "c.ogg"});
    QTest::keyClicks(conv->EdtFileName, "Track %c");
    EXPECT_EQ(conv->TargetNames(), QStringList({"Track 01.mp3", "Track 02.wav", "Track 03.mp3"}));
    conv->EdtDigits->selectAll();
    QTest::keyClicks(conv->EdtDigits, "3");
    EXPECT_EQ(conv->TargetNames().first(), QString("Track 001.mp3"));
    chooseFormat("<OGG-WAV>");
    EXPECT_EQ(conv->TargetNames(), QStringList({"Track 001.ogg", "Track 002.ogg", "Track 003.wav"}));
    chooseFormat("WMA");
    conv->EdtFileName->setText("%f - %n");
    const QString folder = QFileInfo(files.path()).fileName();
    EXPECT_EQ(conv->TargetNames(),
              QStringList({"Best - a.wma", "Best - b.wma", folder + " - c.wma"}));
    conv->EdtFileName->clear();
    EXPECT_EQ(conv->TargetNames(), QStringList({"a.wma", "b.wma", "c.wma"}));
}

// Remove deletes every selected row, Clear all rows; the counter follows the new order.
TEST_F(ConverterWindow, RemoveAndClear)
{
    showConverter();
    conv->EdtFileName->setText("T%c");
    addFiles({"a.wav", "b.wav", "c.wav", "d.wav"});
    conv->LisFiles->topLevelItem(0)->setSelected(true);
    conv->LisFiles->topLevelItem(1)->setSelected(true);
    conv->LisFiles->topLevelItem(3)->setSelected(true);
    conv->BtnRemove->click();
    EXPECT_EQ(captions(), QStringList({"c.wav"}));
    EXPECT_EQ(conv->TargetNames(), QStringList({"T01.mp3"}));
    conv->BtnRemoveAll->click();
    EXPECT_EQ(conv->LisFiles->topLevelItemCount(), 0);
}

// Up with rows 0 and 1 selected exchanges them and leaves only row 0 selected; Down walks
// from the bottom; names are recomputed for the new order.
TEST_F(ConverterWindow, UpAndDown)
{
    showConverter();
    conv->EdtFileName->setText("%n-%c");
    addFiles({"a.wav", "b.wav", "c.wav", "d.wav"});
    conv->LisFiles->topLevelItem(0)->setSelected(true);
    conv->LisFiles->topLevelItem(1)->setSelected(true);
    conv->BtnUp->click();
    EXPECT_EQ(captions(), QStringList({"b.wav", "a.wav", "c.wav", "d.wav"}));
    EXPECT_EQ(selectedRows(), QList<int>({0}));
    EXPECT_EQ(conv->TargetNames().first(), QString("b-01.mp3"));
    EXPECT_EQ(conv->SourcePaths().first(), files.path() + "/b.wav");

    conv->LisFiles->clearSelection();
    conv->LisFiles->topLevelItem(2)->setSelected(true);
    conv->LisFiles->topLevelItem(3)->setSelected(true);
    conv->BtnDown->click();
    EXPECT_EQ(captions(), QStringList({"b.wav", "a.wav", "d.wav", "c.wav"}));
    EXPECT_EQ(selectedRows(), QList<int>({3}));
    conv->LisFiles->clearSelection();
    conv->LisFiles->topLevelItem(1)->setSelected(true);
    conv->BtnDown->click();
    EXPECT_EQ(captions(), QStringList({"b.wav", "d.wav", "a.wav", "c.wav"}));
    EXPECT_EQ(selectedRows(), QList<int>({2}));
}

// Dragging row 4 onto row 1 exchanges the two; rows 2 and 3 keep their places.
TEST_F(ConverterWindow, DragExchangesTwoRows)
{
    showConverter();
    conv->EdtFileName->setText("%n %c");
    addFiles({"r0.wav", "r1.wav", "r2.wav", "r3.wav", "r4.wav"});
    QWidget *viewport = conv->LisFiles->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, rowCentre(4));
    EXPECT_EQ(conv->DragIndex, 4);
    std::unique_ptr<QMimeData> data(FileListView::RowDragData());
    QDragEnterEvent enter(rowCentre(3), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(rowCentre(1), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QDropEvent drop(QPointF(rowCentre(1)), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    EXPECT_TRUE(drop.isAccepted());
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, rowCentre(1));
    EXPECT_EQ(captions(), QStringList({"r0.wav", "r4.wav", "r2.wav", "r3.wav", "r1.wav"}));
    EXPECT_EQ(selectedRows(), QList<int>({1}));
    EXPECT_EQ(conv->TargetNames().at(1), QString("r4 02.mp3"));

    // A press that belongs to a double click starts no drag.
    OpenedUrls opened;
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, rowCentre(2));
    EXPECT_EQ(conv->DragIndex, -1);
    EXPECT_FALSE(conv->JustDoubleClicked);
}

// The first click on column 0 sorts descending, the next ascending, in byte order (capitals
// first); clicks on the other column do nothing.
TEST_F(ConverterWindow, SortByFirstColumn)
{
    showConverter();
    addFiles({"a.wav", "B.wav", "c.wav", "Z.wav"});
    QHeaderView *header = conv->LisFiles->header();
    auto clickColumn = [&](int column) {
        const int x = header->sectionViewportPosition(column) + 5;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    };
    clickColumn(2);
    EXPECT_EQ(captions(), QStringList({"a.wav", "B.wav", "c.wav", "Z.wav"}));
    clickColumn(0);
    EXPECT_EQ(captions(), QStringList({"c.wav", "a.wav", "Z.wav", "B.wav"}));
    clickColumn(0);
    EXPECT_EQ(captions(), QStringList({"B.wav", "Z.wav", "a.wav", "c.wav"}));
    EXPECT_EQ(conv->SourcePaths().first(), files.path() + "/B.wav");
}

// Selecting a row shows five lines about it as the list's hint: name, folder, extension,
// time and size in KB; a vanished file shows no time and 0 KB.
TEST_F(ConverterWindow, DetailsHint)
{
    showConverter();
    addFiles({"sub/take.1.wav"});
    WriteAll(files.path() + "/sub/take.1.wav", QByteArray(5000, 'x'));
    conv->AddSourceFile(files.path() + "/gone.wav");
    QTest::mouseClick(conv->LisFiles->viewport(), Qt::LeftButton, {}, rowCentre(0));
    QStringList lines = conv->LisFiles->toolTip().split('\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QString("take.1.wav"));
    EXPECT_EQ(lines[1], files.path() + "/sub");
    EXPECT_EQ(lines[2], QString(".wav"));
    EXPECT_EQ(lines[3], QFileInfo(files.path() + "/sub/take.1.wav").lastModified().toString("yyyy-MM-dd hh:mm:ss"));
    EXPECT_EQ(lines[4], QString("4 KB"));
    QTest::mouseClick(conv->LisFiles->viewport(), Qt::LeftButton, {}, rowCentre(1));
    lines = conv->LisFiles->toolTip().split('\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[3], QString());
    EXPECT_EQ(lines[4], QString("0 KB"));
}

// A double click hands the first selected row's file to the desktop's "open" action.
TEST_F(ConverterWindow, DoubleClickOpens)
{
    showConverter();
    addFiles({"a.wav", "b.wav"});
    OpenedUrls opened;
    QTest::mouseDClick(conv->LisFiles->viewport(), Qt::LeftButton, {}, rowCentre(1));
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls.first().toLocalFile(), files.path() + "/b.wav");
}

// The history keeps existing folders, newest first, at most 20; typing puts every prefix
// that is an existing folder at the top without disturbing the text being typed.
TEST_F(ConverterWindow, TargetFolderHistory)
{
    showConverter();
    QStringList folders;
    for (int i = 0; i < 21; ++i) {
        folders << files.path() + QString("/f%1/").arg(i);
        QDir().mkpath(folders.last());
    }
    for (int i = 0; i < 20; ++i)
        conv->AddTargetFolder(folders[i], false);
    conv->AddTargetFolder(files.path() + "/missing/", false);
    ASSERT_EQ(conv->CbbTargetDir->count(), 20);
    conv->AddTargetFolder(folders[20], true);
    EXPECT_EQ(conv->CbbTargetDir->count(), 20);
    EXPECT_EQ(conv->CbbTargetDir->itemText(0), folders[20]);
    EXPECT_EQ(conv->CbbTargetDir->itemText(19), folders[18]);
    // A folder already there moves to the top and becomes the current entry.
    conv->AddTargetFolder(folders[5], true);
    EXPECT_EQ(conv->CbbTargetDir->itemText(0), folders[5]);
    EXPECT_EQ(conv->CbbTargetDir->count(), 20);
    EXPECT_EQ(conv->CbbTargetDir->currentText(), folders[5]);

    conv->CbbTargetDir->clear();
    conv->CbbTargetDir->lineEdit()->clear();
    const QString typed = files.path() + "/f7/";
    QTest::keyClicks(conv->CbbTargetDir->lineEdit(), typed);
    EXPECT_EQ(conv->CbbTargetDir->currentText(), typed);
    EXPECT_EQ(conv->CbbTargetDir->itemText(0), typed);
    EXPECT_EQ(conv->CbbTargetDir->itemText(1), files.path() + "/f7");
    EXPECT_NE(conv->CbbTargetDir->findText("/"), -1);
    EXPECT_EQ(conv->CbbTargetDir->findText(files.path() + "/f"), -1);

    // Escape does not close the window.
    QTest::keyClick(conv, Qt::Key_Escape);
    EXPECT_TRUE(conv->isVisible());
}

// Browse opens on the current folder and puts the chosen one, with its "/", into the box
// and at the top of the history.
TEST_F(ConverterWindow, BrowseForTargetFolder)
{
    showConverter();
    const QString chosen = files.path() + "/out";
    QDir().mkpath(chosen);
    conv->CbbTargetDir->setEditText(files.path());
    QString openedOn;
    QTimer::singleShot(50, conv, [&] {
        ASSERT_TRUE(WaitFor([] { return qobject_cast<QFileDialog *>(QApplication::activeModalWidget()); }));
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        openedOn = dialog->directory().absolutePath();
        dialog->setDirectory(chosen);
        static_cast<QDialog *>(dialog)->accept();
    });
    conv->BtnTarget->click();
    EXPECT_EQ(openedOn, files.path());
    EXPECT_EQ(conv->CbbTargetDir->currentText(), chosen + "/");
    EXPECT_EQ(conv->CbbTargetDir->itemText(0), chosen + "/");
}

// The layout rules hold at the designed size and when the window grows.
TEST_F(ConverterWindow, Layout)
{
    showConverter();
    EXPECT_EQ(conv->minimumSize(), QSize(700, 500));
    for (const QSize size : {QSize(700, 500), QSize(950, 720)}) {
        conv->resize(size);
        const int w = conv->width();
        const int h = conv->height();
        auto right = [](QWidget *c) { return c->x() + c->width(); };
        auto bottom = [](QWidget *c) { return c->y() + c->height(); };
        EXPECT_EQ(right(conv->BtnExit), w - s(3));
        EXPECT_EQ(bottom(conv->BtnExit), h - s(3));
        EXPECT_EQ(right(conv->BtnDown), w - s(3));
        EXPECT_EQ(right(conv->BtnUp), conv->BtnDown->x() - s(3));
        EXPECT_EQ(conv->BtnConvert->x(), w / 2 + s(3));
        EXPECT_EQ(right(conv->BtnOK), w / 2 - s(3));
        EXPECT_EQ(conv->BtnOK->y(), conv->BtnExit->y());
        EXPECT_EQ(conv->ChkAutoClose->y(), conv->BtnExit->y());
        EXPECT_EQ(bottom(conv->LblYear), conv->BtnExit->y() - s(10));
        EXPECT_EQ(bottom(conv->EdtArtist), conv->BtnExit->y() - s(7));
        EXPECT_EQ(bottom(conv->CbbBitrate), conv->BtnExit->y() - s(7));
        EXPECT_EQ(bottom(conv->LblID3Tags), conv->CbbBitrate->y() - s(2));
        EXPECT_EQ(right(conv->LblID3Tags), w - s(1));
        EXPECT_EQ(right(conv->LblFiles), w - s(1));
        EXPECT_EQ(bottom(conv->LblTargetDir), conv->LblID3Tags->y() - s(15));
        EXPECT_EQ(bottom(conv->CbbTargetDir), conv->LblID3Tags->y() - s(7));
        EXPECT_EQ(right(conv->BtnTarget), w - s(6));
        EXPECT_EQ(right(conv->CbbTargetDir), conv->BtnTarget->x() - s(6));
        EXPECT_EQ(bottom(conv->LblReplace), conv->CbbTargetDir->y() - s(6));
        EXPECT_EQ(bottom(conv->LblDigits), conv->LblReplace->y() - s(9));
        EXPECT_EQ(bottom(conv->EdtFileName), conv->LblReplace->y() - s(6));
        EXPECT_EQ(right(conv->LisFiles), w - s(6));
        EXPECT_EQ(bottom(conv->LisFiles), conv->EdtFileName->y() - s(3));
        EXPECT_EQ(bottom(conv->BtnFilenamePool), conv->EdtFileName->y() - s(3));
        EXPECT_EQ(conv->PnlBackground->geometry(), QRect(0, 0, w, conv->BtnExit->y() - s(3)));
        EXPECT_GT(conv->LisFiles->height(), 100);
    }
}

// Without a pattern the pool names the first rows; an empty first line shows as an empty
// name; the names change only when the pool window closes with OK, not with its close box.
TEST_F(ConverterWindow, PoolPreview)
{
    showConverter();
    addFiles({"a.wav", "b.wav", "c.wav"});
    pool->MemPool->setPlainText("First\nSecond\n");
    conv->ChbFilePool->click();
    EXPECT_EQ(conv->TargetNames(), QStringList({"First.mp3", "Second.mp3", "c.mp3"}));

    pool->MemPool->setPlainText("One\n");
    {
        ModalAnswer answer({""});
        conv->BtnFilenamePool->click();
        EXPECT_EQ(answer.seen().size(), 1);
    }
    EXPECT_EQ(pool->MemPool->toPlainText(), QString("One\n"));
    EXPECT_EQ(conv->TargetNames(), QStringList({"First.mp3", "Second.mp3", "c.mp3"}));
    {
        ModalAnswer answer({"BtnOK"});
        conv->BtnFilenamePool->click();
        EXPECT_EQ(answer.seen().value(0).title, QString("Filename pool"));
    }
    EXPECT_EQ(conv->TargetNames(), QStringList({"One.mp3", "b.mp3", "c.mp3"}));

    pool->MemPool->setPlainText("\nLater");
    conv->CbbTargetFormatClick();
    EXPECT_EQ(conv->TargetNames(), QStringList({".mp3", "Later.mp3", "c.mp3"}));
    conv->EdtFileName->setText("Song");
    EXPECT_EQ(conv->TargetNames(), QStringList({"Song1.mp3", "Song2.mp3", "Song3.mp3"}));
}

// The pool window lends its memo to the consumers: names come from the top, an empty first
// line blocks the pool; Clear empties it; its layout follows the rules.
TEST_F(ConverterWindow, PoolWindow)
{
    pool->MemPool->setPlainText("alpha\nbeta\n");
    EXPECT_EQ(pool->lineCount(), 2);
    EXPECT_EQ(pool->line(1), QString("beta"));
    EXPECT_EQ(TakePoolName(pool, true), QString("alpha"));
    EXPECT_EQ(pool->MemPool->toPlainText(), QString("beta\n"));
    EXPECT_EQ(TakePoolName(pool, true), QString("beta"));
    EXPECT_EQ(pool->lineCount(), 0);
    EXPECT_EQ(TakePoolName(pool, true), QString());

    pool->MemPool->setPlainText("\nnext");
    EXPECT_EQ(TakePoolName(pool, true), QString());
    EXPECT_EQ(pool->MemPool->toPlainText(), QString("\nnext"));
    pool->BtnClear->click();
    EXPECT_EQ(pool->lineCount(), 0);

    pool->setWindowModality(Qt::NonModal);
    pool->show();
    EXPECT_EQ(pool->windowTitle(), QString("Filename pool"));
    EXPECT_EQ(pool->minimumSize(), QSize(610, 450));
    for (const QSize size : {QSize(610, 474), QSize(800, 600)}) {
        pool->resize(size);
        const int w = pool->width();
        const int h = pool->height();
        EXPECT_EQ(pool->BtnOK->x() + pool->BtnOK->width(), w / 2 - s(3));
        EXPECT_EQ(pool->BtnOK->y() + pool->BtnOK->height(), h - s(3));
        EXPECT_EQ(pool->BtnClear->x(), w / 2 + s(3));
        EXPECT_EQ(pool->BtnClear->y(), pool->BtnOK->y());
        EXPECT_EQ(pool->MemPool->geometry(), QRect(0, 0, w, pool->BtnOK->y() - s(3)));
    }
    pool->hide();
}

// The status window shows the converter's clock while a tool runs, the tool's output only
// when asked, and Stop or its close box end the running tool at once.
TEST_F(ConverterWindow, StatusWindow)
{
    TFrmProgress *progress = main->FrmProgress();
    FileConverter &converter = conv->Converter();
    EXPECT_EQ(progress->LblTime->text(), QString("00:00"));
    progress->Follow(&converter, main.get());
    const QString sleeper = "/bin/sleep";

    // A tool that runs long: the window appears by itself and the clock counts the run.
    converter.RunStartTime = QDateTime::currentSecsSinceEpoch() - 3725;
    QElapsedTimer clock;
    QTimer::singleShot(0, progress, [&] {
        ASSERT_TRUE(WaitFor([&] { return progress->isVisible(); }, 2000));
        EXPECT_TRUE(WaitFor([&] { return progress->LblTime->text().startsWith("01:02:0"); }, 1000))
            << progress->LblTime->text().toStdString();
        EXPECT_EQ(progress->windowTitle(), QString("Status"));
        EXPECT_EQ(progress->BtnStop->text(), QString("Stop"));
        EXPECT_TRUE(progress->MemOutput->isHidden());
        clock.start();
        QTest::mouseClick(progress->BtnStop, Qt::LeftButton);
    });
    EXPECT_FALSE(converter.runner().RunTool(sleeper, {"30"}, false));
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(converter.runner().lastOutcome(), ToolRunner::Outcome::Stopped);
    EXPECT_TRUE(progress->StopRequested());

    // The close box stops the tool in the same way.
    QTimer::singleShot(300, progress, [&] { progress->close(); });
    EXPECT_FALSE(converter.runner().RunTool(sleeper, {"30"}, false));
    EXPECT_EQ(converter.runner().lastOutcome(), ToolRunner::Outcome::Stopped);

    // With the tool to be shown, its output appears in the window.
    EXPECT_TRUE(converter.runner().RunTool("/bin/sh", {"-c", "echo frame 1; sleep 0.3"}, true));
    EXPECT_FALSE(progress->MemOutput->isHidden());
    EXPECT_EQ(progress->MemOutput->toPlainText().trimmed(), QString("frame 1"));
    progress->hide();
}

// As a new user: drop files, choose a format, a pattern, tags and a target folder, see the
// names, convert with the real tools, answer the overwrite question, see the failure count;
// converted rows leave the list, and the window stays open because one file failed.
TEST_F(ConverterWindow, UserConvertsFiles)
{
    showConverter();
    const QStringList sources = sourceWavs({"in/a.wav", "in/b.wav"});
    // A source that disappears after it was added fails on its own; the others go on.
    const QString broken = file("in/gone.wav", toneWav(100));
    ASSERT_TRUE(dropFiles(conv->LisFiles->viewport(), sources + QStringList{broken}));
    chooseFormat("MP3");
    QTest::keyClicks(conv->EdtFileName, "Song %c");
    QTest::keyClicks(conv->EdtArtist, "The Band");
    const QString out = files.path() + "/out/";
    QDir().mkpath(out);
    QTest::keyClicks(conv->CbbTargetDir->lineEdit(), out);
    EXPECT_EQ(conv->TargetNames(), QStringList({"Song 01.mp3", "Song 02.mp3", "Song 03.mp3"}));
    EXPECT_EQ(conv->CbbTargetDir->itemText(0), out);
    conv->ChkAutoClose->setChecked(true);
    WriteAll(out + "Song 02.mp3", "old");
    QFile::remove(broken);

    ModalAnswer answer({"Yes", "OK"});
    convertClick();
    ASSERT_EQ(answer.seen().size(), 2);
    EXPECT_EQ(answer.seen()[0].text, "The file '" + out + "Song 02.mp3' does already exist. Overwrite it?");
    EXPECT_EQ(answer.seen()[0].title, QString("Confirmation"));
    EXPECT_EQ(answer.seen()[1].text, QString("Failed to convert 1 files!"));
    EXPECT_EQ(answer.seen()[1].title, QString("Error"));

    EXPECT_EQ(captions(), QStringList({"gone.wav"}));
    EXPECT_EQ(conv->TargetNames(), QStringList({"Song 03.mp3"}));
    EXPECT_TRUE(conv->isVisible());
    EXPECT_FALSE(main->FrmProgress()->isVisible());
    EXPECT_EQ(main->FrmProgress()->parentWidget(), main.get());
    EXPECT_GT(QFileInfo(out + "Song 01.mp3").size(), 1000);
    EXPECT_GT(QFileInfo(out + "Song 02.mp3").size(), 1000);
    EXPECT_FALSE(QFile::exists(out + "Song 03.mp3"));
    const QString tags = probeTags(out + "Song 02.mp3");
    EXPECT_TRUE(tags.contains("title=song 02")) << tags.toStdString();
    EXPECT_TRUE(tags.contains("artist=the band")) << tags.toStdString();
    EXPECT_TRUE(QFile::exists(sources[0]));
    EXPECT_TRUE(conv->BtnConvert->isEnabled());
}

// "<MP3-WAV>" without a target folder: a.mp3 becomes a.wav and b.wav becomes b.mp3 beside
// their sources, "Delete sources" removes the sources, and with "Close after conversion" the
// emptied window closes.
TEST_F(ConverterWindow, MixedPairBesideSourcesAndAutoClose)
{
    showConverter();
    const QStringList wavs = sourceWavs({"a-src.wav", "b.wav"});
    QProcess lame;
    lame.start(inst.programFolder() + "bin/lame", {"--quiet", wavs[0], files.path() + "/a.mp3"});
    ASSERT_TRUE(lame.waitForFinished(20000));
    QFile::remove(wavs[0]);
    ASSERT_TRUE(dropFiles(conv->LisFiles->viewport(), {files.path() + "/a.mp3", wavs[1]}));
    EXPECT_EQ(conv->TargetNames(), QStringList({"a.wav", "b.mp3"}));
    conv->ChbDeleteSource->setChecked(true);
    conv->ChkAutoClose->setChecked(true);

    ModalAnswer answer;
    convertClick();
    EXPECT_TRUE(answer.seen().isEmpty());
    EXPECT_EQ(conv->LisFiles->topLevelItemCount(), 0);
    EXPECT_GT(QFileInfo(files.path() + "/a.wav").size(), 1000);
    EXPECT_GT(QFileInfo(files.path() + "/b.mp3").size(), 1000);
    EXPECT_FALSE(QFile::exists(files.path() + "/a.mp3"));
    EXPECT_FALSE(QFile::exists(wavs[1]));
    EXPECT_FALSE(conv->isVisible());
}

// Yes to all asks once per run; No keeps the row and counts it; Cancel fails the row and ends
// the batch after it.
TEST_F(ConverterWindow, OverwriteAnswers)
{
    showConverter();
    const QString out = files.path() + "/out/";
    QDir().mkpath(out);
    conv->CbbTargetDir->setEditText(out);
    addFiles({});
    for (const QString &path : sourceWavs({"a.wav", "b.wav", "c.wav"}))
        conv->AddSourceFile(path);
    conv->CbbTargetFormatClick();
    for (const char *name : {"a.ogg", "b.ogg", "c.ogg"})
        WriteAll(out + name, "old");
    chooseFormat("OGG");
    {
        ModalAnswer answer({"YesToAll"});
        convertClick();
        EXPECT_EQ(answer.seen().size(), 1);
        EXPECT_EQ(conv->LisFiles->topLevelItemCount(), 0);
        EXPECT_GT(QFileInfo(out + "c.ogg").size(), 1000);
    }
    for (const QString &path : sourceWavs({"a.wav", "b.wav", "c.wav"}))
        conv->AddSourceFile(path);
    conv->CbbTargetFormatClick();
    {
        // The flag belongs to one run: the next run asks again.
        ModalAnswer answer({"No", "Cancel", "OK"});
        convertClick();
        ASSERT_EQ(answer.seen().size(), 3);
        EXPECT_TRUE(answer.seen()[1].text.contains("b.ogg"));
        EXPECT_EQ(answer.seen()[2].text, QString("Failed to convert 2 files!"));
        EXPECT_EQ(captions(), QStringList({"a.wav", "b.wav", "c.wav"}));
    }
}

// With the pool ticked and a pattern set, every converted row uses up a pool line although
// the pattern names the results.
TEST_F(ConverterWindow, BatchUsesUpPoolLines)
{
    showConverter();
    for (const QString &path : sourceWavs({"a.wav", "b.wav"}))
        conv->AddSourceFile(path);
    pool->MemPool->setPlainText("one\ntwo\nthree\n");
    conv->ChbFilePool->setChecked(true);
    conv->EdtFileName->setText("Take %c");
    chooseFormat("FLAC");
    ModalAnswer answer;
    convertClick();
    EXPECT_TRUE(answer.seen().isEmpty());
    EXPECT_TRUE(QFile::exists(files.path() + "/Take 01.flac"));
    EXPECT_TRUE(QFile::exists(files.path() + "/Take 02.flac"));
    EXPECT_EQ(pool->MemPool->toPlainText(), QString("three\n"));
}

// An empty list brings "No files selected!" and then the add dialog; a target folder that
// does not exist brings its message and converts nothing.
TEST_F(ConverterWindow, NothingToConvert)
{
    showConverter();
    {
        ModalAnswer answer({"OK", ""});
        convertClick();
        ASSERT_EQ(answer.seen().size(), 2);
        EXPECT_EQ(answer.seen()[0].text, QString("No files selected!"));
        EXPECT_EQ(answer.seen()[1].className, QString("QFileDialog"));
    }
    const QStringList sources = sourceWavs({"a.wav"});
    conv->AddSourceFile(sources[0]);
    conv->CbbTargetDir->setEditText(files.path() + "/nowhere/");
    {
        ModalAnswer answer({"OK"});
        convertClick();
        ASSERT_EQ(answer.seen().size(), 1);
        EXPECT_EQ(answer.seen()[0].text, QString("Target folder does not exist!"));
    }
    EXPECT_EQ(captions(), QStringList({"a.wav"}));
}

// Stop while the second of five files converts, with the converter modal as the user has it:
// the status window still takes the click, the tool ends, the second row stays, rows three to
// five are not started, and the failure message reports 1.
TEST_F(ConverterWindow, StopDuringSecondFile)
{
    lameHangsAfterFirstDouble();
    const QStringList sources = sourceWavs({"r1.wav", "r2.wav", "r3.wav", "r4.wav", "r5.wav"});
    for (const QString &path : sources)
        conv->AddSourceFile(path);
    TFrmProgress *progress = main->FrmProgress();
    ToolRunner &runner = conv->Converter().runner();
    QString message;
    bool stoppedSecond = false;
    qint64 stopMs = -1;
    QElapsedTimer stopClock;
    QElapsedTimer deadline;
    deadline.start();
    // The converter's modal loop and the batch's waits nest, so the person's steps run from a
    // timer, whichever loop is innermost.
    int step = 0;
    QTimer person;
    person.setInterval(10);
    QObject::connect(&person, &QTimer::timeout, [&] {
        if (deadline.elapsed() > 40000) {
            runner.requestStop();
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
            return;
        }
        switch (step) {
        case 0:
            if (QApplication::activeModalWidget() == conv) {
                step = 1;
                QTimer::singleShot(0, conv->BtnConvert, &QPushButton::click);
            }
            break;
        case 1:
            if (progress->isVisible() && progress->LblFile->text() == sources[1] && runner.isRunning()) {
                step = 2;
                stoppedSecond = progress->PrbStatus->value() == 2 && progress->PrbStatus->maximum() == 5;
                // Through the window system, where a window blocked by a modal one gets no clicks.
                const QPoint stop = progress->BtnStop->mapTo(progress, progress->BtnStop->rect().center());
                stopClock.start();
                QTest::mouseClick(progress->windowHandle(), Qt::LeftButton, {}, stop);
            }
            break;
        case 2:
            if (!runner.isRunning()) {
                stopMs = stopClock.elapsed();
                step = 3;
            }
            break;
        case 3:
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                step = 4;
                message = box->text();
                if (auto *ok = box->findChild<QAbstractButton *>("OK"))
                    QTimer::singleShot(0, ok, &QAbstractButton::click);
            }
            break;
        case 4:
            if (QApplication::activeModalWidget() == conv) {
                step = 5;
                QTimer::singleShot(0, conv->BtnOK, &QPushButton::click);
            }
            break;
        }
    });
    person.start();
    main->ActConverter->trigger();
    EXPECT_TRUE(stoppedSecond);
    EXPECT_GE(stopMs, 0);
    EXPECT_LT(stopMs, 1000);
    EXPECT_EQ(message, QString("Failed to convert 1 files!"));
    EXPECT_EQ(captions(), QStringList({"r2.wav", "r3.wav", "r4.wav", "r5.wav"}));
    EXPECT_TRUE(QFile::exists(files.path() + "/r1.mp3"));
    EXPECT_FALSE(QFile::exists(files.path() + "/r2.mp3"));
    // The second run of the double may be stopped before it counts itself; no third one ran.
    EXPECT_LE(ReadAll(inst.programFolder() + "bin/lame-calls").trimmed().toInt(), 2);
    for (const char *name : {"r3.mp3", "r4.mp3", "r5.mp3"})
        EXPECT_FALSE(QFile::exists(files.path() + "/" + name));
}

namespace {
/// The length of an audio file in seconds as ffprobe reads it; 0 when it cannot.
double probeSeconds(const QString &path)
{
    QProcess probe;
    probe.start("ffprobe", {"-v", "quiet", "-show_entries", "format=duration", "-of", "csv=p=0", path});
    probe.waitForFinished(10000);
    return probe.readAllStandardOutput().trimmed().toDouble();
}
} // namespace

// MP3s to WAV beside themselves with "Delete sources", where the disk of the sources and of
// the temporary folder runs full: lame --decode ends with exit code 0 and a cut-off file, yet
// only whole results count. The rows that failed stay, drawn as failed and saying "not enough
// disk space"; their sources stay; the failure count is shown.
TEST_F(ConverterWindow, FullDiskKeepsSources)
{
    SmallDisk disk(2 * 1024 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "no rights to mount a small disk here";
    showConverter();
    QStringList sources;
    for (const char *name : {"a", "b", "c"}) {
        const QString wav = disk.path() + name + ".tone.wav";
        WriteAll(wav, toneWav(6000));
        sources << disk.path() + name + ".mp3";
        QProcess lame;
        lame.start(inst.programFolder() + "bin/lame", {"--quiet", wav, sources.last()});
        ASSERT_TRUE(lame.waitForFinished(20000));
        QFile::remove(wav);
        conv->AddSourceFile(sources.last());
    }
    conv->Converter().setFolders(conv->Converter().binFolder(), disk.path() + "Temp_Files/");
    QDir().mkpath(disk.path() + "Temp_Files");
    chooseFormat("WAV");
    conv->ChbDeleteSource->setChecked(true);
    conv->ChkAutoClose->setChecked(true);

    ModalAnswer answer({"OK"});
    convertClick();
    const int failed = conv->LisFiles->topLevelItemCount();
    ASSERT_GE(failed, 1);
    ASSERT_EQ(answer.seen().size(), 1);
    EXPECT_EQ(answer.seen()[0].text, QString("Failed to convert %1 files!").arg(failed));
    EXPECT_TRUE(conv->isVisible());
    for (int row = 0; row < failed; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(conv->RowFailure(row), "not enough disk space in " + disk.path() + "Temp_Files/");
        EXPECT_TRUE(conv->RowDetails(row).endsWith("\nnot enough disk space in " + disk.path() + "Temp_Files/"));
        EXPECT_FALSE(conv->LisFiles->topLevelItem(row)->icon(0).isNull());
    }
    for (const QString &source : sources) {
        const QString wav = PathWithoutExtension(source) + ".wav";
        if (captions().contains(QFileInfo(source).fileName())) {
            EXPECT_TRUE(QFileInfo::exists(source));
            EXPECT_FALSE(QFileInfo::exists(wav));
        } else {
            EXPECT_FALSE(QFileInfo::exists(source));
            EXPECT_NEAR(probeSeconds(wav), 6.0, 0.05);
        }
    }
    EXPECT_LT(failed, 3);
}

// A text named .wav, which lame would take for raw samples, is no sound: its row fails with
// that reason before any tool runs, and the file stays.
TEST_F(ConverterWindow, TextFileIsNoSound)
{
    showConverter();
    addFiles({"text.wav"});
    const QString text = files.path() + "/text.wav";
    const QByteArray bytes = ReadAll(text);
    chooseFormat("MP3");
    conv->ChbDeleteSource->setChecked(true);
    ModalAnswer answer({"OK"});
    convertClick();
    ASSERT_EQ(answer.seen().size(), 1);
    EXPECT_EQ(answer.seen()[0].text, QString("Failed to convert 1 files!"));
    EXPECT_EQ(captions(), QStringList({"text.wav"}));
    EXPECT_TRUE(conv->RowFailure(0).startsWith("not a readable sound file")) << conv->RowFailure(0).toStdString();
    EXPECT_EQ(ReadAll(text), bytes);
    EXPECT_FALSE(QFileInfo::exists(files.path() + "/text.mp3"));
}

// With "Yes to all" and "Delete sources", a batch never writes over its own files: of two
// rows with one target the later fails and stays, a target that is another row's source is
// not written, and a pool name that leads out of the target folder is refused; each row says
// why, the marks follow a row that moves, and a new run clears them.
TEST_F(ConverterWindow, BatchKeepsItsOwnFiles)
{
    showConverter();
    const QString out = files.path() + "/out/";
    QDir().mkpath(out);
    WriteAll(out + "x.mp3", "old");
    const QStringList sources = sourceWavs({"a/x.wav", "b/x.wav"});
    for (const QString &path : sources)
        conv->AddSourceFile(path);
    conv->CbbTargetFormatClick();
    conv->CbbTargetDir->setEditText(out);
    chooseFormat("MP3");
    conv->ChbDeleteSource->setChecked(true);
    {
        ModalAnswer answer({"YesToAll", "OK"});
        convertClick();
        ASSERT_EQ(answer.seen().size(), 2);
        EXPECT_EQ(answer.seen()[1].text, QString("Failed to convert 1 files!"));
    }
    EXPECT_EQ(captions(), QStringList({"x.wav"}));
    EXPECT_EQ(conv->SourcePaths(), QStringList({sources[1]}));
    EXPECT_EQ(conv->RowFailure(0), "another file of this batch is converted to " + out + "x.mp3");
    EXPECT_TRUE(QFileInfo::exists(sources[1]));
    EXPECT_FALSE(QFileInfo::exists(sources[0]));
    EXPECT_GT(QFileInfo(out + "x.mp3").size(), 1000);

    // <MP3-WAV> on take.wav and take.mp3 in one folder: each is the other's target.
    conv->BtnRemoveAllClick();
    conv->CbbTargetDir->setEditText(QString());
    const QString take = sourceWavs({"take.wav"})[0];
    QProcess lame;
    lame.start(inst.programFolder() + "bin/lame", {"--quiet", take, files.path() + "/take.mp3"});
    ASSERT_TRUE(lame.waitForFinished(20000));
    const QByteArray wavBytes = ReadAll(take);
    const QByteArray mp3Bytes = ReadAll(files.path() + "/take.mp3");
    conv->AddSourceFile(take);
    conv->AddSourceFile(files.path() + "/take.mp3");
    chooseFormat("<MP3-WAV>");
    {
        ModalAnswer answer({"YesToAll", "OK"});
        convertClick();
        ASSERT_EQ(answer.seen().size(), 1);
        EXPECT_EQ(answer.seen()[0].text, QString("Failed to convert 2 files!"));
    }
    EXPECT_EQ(captions(), QStringList({"take.wav", "take.mp3"}));
    EXPECT_EQ(conv->RowFailure(0), files.path() + "/take.mp3 is the source of another file of this batch");
    EXPECT_EQ(conv->RowFailure(1), files.path() + "/take.wav is the source of another file of this batch");
    EXPECT_EQ(ReadAll(take), wavBytes);
    EXPECT_EQ(ReadAll(files.path() + "/take.mp3"), mp3Bytes);
    conv->LisFiles->topLevelItem(1)->setSelected(true);
    conv->BtnUpClick();
    EXPECT_EQ(conv->RowFailure(0), files.path() + "/take.wav is the source of another file of this batch");

    // A pool line that leads out of the target folder.
    conv->BtnRemoveAllClick();
    conv->AddSourceFile(sourceWavs({"c.wav"})[0]);
    conv->CbbTargetDir->setEditText(out);
    pool->MemPool->setPlainText("../escape\nnext\n");
    conv->ChbFilePool->setChecked(true);
    chooseFormat("OGG");
    {
        ModalAnswer answer({"OK"});
        convertClick();
        ASSERT_EQ(answer.seen().size(), 1);
    }
    EXPECT_EQ(conv->RowFailure(0), QString("the name ../escape.ogg leads out of the target folder"));
    EXPECT_EQ(pool->MemPool->toPlainText(), QString("next\n"));
    EXPECT_FALSE(QFileInfo::exists(files.path() + "/escape.ogg"));
    // The next run converts it under the next name, and the row leaves the list unmarked.
    {
        ModalAnswer answer;
        convertClick();
        EXPECT_TRUE(answer.seen().isEmpty());
    }
    EXPECT_EQ(conv->LisFiles->topLevelItemCount(), 0);
    EXPECT_GT(QFileInfo(out + "next.ogg").size(), 1000);
}

// A folder dropped from a file manager, or chosen with "Add folder", adds the sound files
// under it, its subfolders' too, and nothing else; the target names follow at once.
TEST_F(ConverterWindow, DropAFolder)
{
    showConverter();
    const QStringList wanted = {file("Album/01 Intro.wav"), file("Album/02 Song.FLAC"), file("Album/CD2/03 End.ogg")};
    file("Album/cover.jpg");
    file("Album/notes.txt");
    file("Album/CD2/playlist.m3u");
    const QString single = file("single.mp3");
    ASSERT_TRUE(dropFiles(conv->LisFiles->viewport(), {files.path() + "/Album", single}));
    EXPECT_EQ(conv->SourcePaths(), wanted + QStringList{single});
    EXPECT_EQ(conv->TargetNames(), QStringList({"01 Intro.mp3", "02 Song.mp3", "03 End.mp3", "single.wav"}));

    conv->BtnRemoveAllClick();
    QTimer::singleShot(50, conv, [&] {
        QFileDialog *dialog = nullptr;
        ASSERT_TRUE(WaitFor([&] {
            dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            return dialog != nullptr;
        }));
        dialog->setDirectory(files.path() + "/Album/CD2");
        static_cast<QDialog *>(dialog)->accept();
    });
    conv->BtnAddFolder->click();
    EXPECT_EQ(conv->SourcePaths(), QStringList({wanted[2]}));
}

// The preview shows each row's full target, folder included, as the run will write it, and
// says which targets the run would refuse.
TEST_F(ConverterWindow, PreviewOfTargets)
{
    showConverter();
    const QString out = files.path() + "/out/";
    QDir().mkpath(out);
    addFiles({"a/take.wav", "b/take.wav", "c/other.flac"});
    conv->CbbTargetDir->setEditText(out);
    chooseFormat("OGG");
    conv->BtnPreview->click();
    ASSERT_TRUE(conv->DlgPreview && conv->DlgPreview->isVisible());
    const QTreeWidget *list = conv->LisPreview;
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->headerItem()->text(1), QString("Target name"));
    EXPECT_EQ(list->topLevelItem(0)->text(0), QString("take.wav"));
    EXPECT_EQ(list->topLevelItem(0)->toolTip(0), files.path() + "/a/take.wav");
    EXPECT_EQ(list->topLevelItem(0)->text(1), out + "take.ogg");
    EXPECT_EQ(list->topLevelItem(1)->text(1),
              out + "take.ogg  (another file of this batch is converted to " + out + "take.ogg)");
    EXPECT_EQ(list->topLevelItem(2)->text(1), out + "other.ogg");
    EXPECT_EQ(conv->DlgPreview->windowTitle(), QString("Preview"));

    // Without a target folder each result lands beside its source; a pattern names it.
    conv->CbbTargetDir->setEditText(QString());
    QTest::keyClicks(conv->EdtFileName, "%n %c");
    conv->BtnPreview->click();
    EXPECT_EQ(list->topLevelItem(1)->text(1), files.path() + "/b/take 02.ogg");
    conv->DlgPreview->close();
}

// The overwrite question shows the file name as written, never as markup that could hide
// which file is replaced; "No to all" keeps this target and every later one without asking.
TEST_F(ConverterWindow, OverwriteQuestionPlainAndNoToAll)
{
    showConverter();
    const QStringList sources = sourceWavs({"<b>a.wav", "b.wav", "c.wav"});
    for (const QString &path : sources)
        conv->AddSourceFile(path);
    chooseFormat("MP3");
    conv->CbbTargetFormatClick();
    for (const char *name : {"<b>a.mp3", "b.mp3"})
        WriteAll(files.path() + "/" + name, "old");
    Qt::TextFormat format = Qt::AutoText;
    QStringList buttons;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box && box->text().contains("Overwrite")) {
            if (auto *label = box->findChild<QLabel *>("qt_msgbox_label"))
                format = label->textFormat();
            for (QAbstractButton *b : box->findChildren<QAbstractButton *>())
                buttons << b->objectName();
        }
    });
    watch.start();
    ModalAnswer answer({"NoToAll", "OK"});
    convertClick();
    watch.stop();
    ASSERT_EQ(answer.seen().size(), 2);
    EXPECT_EQ(answer.seen()[0].text, "The file '" + files.path() + "/<b>a.mp3' does already exist. Overwrite it?");
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_TRUE(buttons.contains("NoToAll"));
    EXPECT_EQ(answer.seen()[1].text, QString("Failed to convert 2 files!"));
    EXPECT_EQ(captions(), QStringList({"<b>a.wav", "b.wav"}));
    EXPECT_EQ(ReadAll(files.path() + "/b.mp3"), QByteArray("old"));
    EXPECT_GT(QFileInfo(files.path() + "/c.mp3").size(), 1000);
}

// As a user with 200 short files and two conversions at once: the status window counts
// "n of 200", its clock moves although no tool runs long, the time left appears, and at the
// end the message lists the file that failed with its reason.
TEST_F(ConverterWindow, RunOfManyShortFiles)
{
    conv->SpnParallel->setValue(2);
    const QByteArray tone = toneWav(100);
    for (int i = 1; i <= 200; ++i)
        conv->AddSourceFile(file(QString("many/take %1.wav").arg(i, 3, 10, QLatin1Char('0')),
                                 i == 150 ? QByteArray("not a sound") : tone));
    conv->CbbTargetFormatClick();
    TFrmProgress *progress = main->FrmProgress();
    QStringList counts;
    QStringList times;
    QString left;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!progress->isVisible())
            return;
        if (counts.isEmpty() || counts.last() != progress->LblCount->text())
            counts << progress->LblCount->text();
        if (!times.contains(progress->LblTime->text()))
            times << progress->LblTime->text();
        if (left.isEmpty())
            left = progress->LblLeft->text();
    });
    watch.start();
    showConverter();
    ModalAnswer answer({"OK"});
    convertClick();
    watch.stop();
    ASSERT_FALSE(counts.isEmpty());
    // Sampled every 20 ms: the first count seen is one of the first files.
    EXPECT_LE(counts.first().section(' ', 0, 0).toInt(), 10) << counts.first().toStdString();
    EXPECT_TRUE(counts.filter(QRegularExpression("^\\d+ of 200  \\(\\d+%\\)$")).size() == counts.size())
        << counts.join(" | ").toStdString();
    EXPECT_GE(counts.size(), 20);
    EXPECT_TRUE(times.contains("00:00:01")) << times.join(" ").toStdString();
    EXPECT_TRUE(left.startsWith("Time left: 00:")) << left.toStdString();
    ASSERT_EQ(answer.seen().size(), 1);
    EXPECT_EQ(answer.seen()[0].text, QString("Failed to convert 1 files!"));
    EXPECT_TRUE(answer.seen()[0].reason.startsWith("take 150.wav: not a readable sound file"))
        << answer.seen()[0].reason.toStdString();
    EXPECT_EQ(captions(), QStringList({"take 150.wav"}));
}

// Closing the converter during a run asks whether to stop it: No lets the run go on, Yes
// stops it and the window closes once the files under way are over.
TEST_F(ConverterWindow, CloseDuringRunAsksToStop)
{
    // lame as it is, except for files titled with "hang", which it never finishes.
    const QString lame = inst.programFolder() + "bin/lame";
    const QString real = QFileInfo(lame).symLinkTarget();
    QFile::remove(lame);
    WriteAll(lame, "#!/bin/sh\ncase \"$*\" in *hang*) exec sleep 60 ;; esac\nexec " + real.toUtf8() + " \"$@\"\n");
    QFile::setPermissions(lame, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    conv->SpnParallel->setValue(2);
    for (const QString &path : sourceWavs({"r1.wav", "hang2.wav", "hang3.wav", "r4.wav"}))
        conv->AddSourceFile(path);
    chooseFormat("MP3");
    showConverter();
    ToolRunner &runner = conv->Converter().runner();
    int toolsStarted = 0, toolsRunning = 0;
    QObject::connect(&runner, &ToolRunner::started, [&] { ++toolsStarted, ++toolsRunning; });
    QObject::connect(&runner, &ToolRunner::finished, [&] { --toolsRunning; });
    QStringList asked;
    int step = 0;
    QTimer person;
    person.setInterval(10);
    QObject::connect(&person, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        switch (step) {
        case 0:
            // The first file is done; the second and third hang side by side.
            if (toolsStarted == 3 && toolsRunning == 2) {
                step = 1;
                QTimer::singleShot(0, conv, &QWidget::close);
            }
            break;
        case 1:
        case 2:
            if (box && box->text().startsWith("A conversion")) {
                asked << box->text();
                const char *button = step == 1 ? "No" : "Yes";
                ++step;
                if (auto *b = box->findChild<QAbstractButton *>(button))
                    QTimer::singleShot(0, b, &QAbstractButton::click);
                if (step == 2)
                    QTimer::singleShot(300, conv, &QWidget::close);
            }
            break;
        case 3:
            if (box && box->text().startsWith("Failed")) {
                asked << box->text();
                step = 4;
                if (auto *b = box->findChild<QAbstractButton *>("OK"))
                    QTimer::singleShot(0, b, &QAbstractButton::click);
            }
            break;
        }
    });
    person.start();
    conv->BtnConvert->click();
    EXPECT_TRUE(WaitFor([&] { return step == 4 && !conv->IsConverting(); }, 60000)) << step;
    person.stop();
    EXPECT_EQ(asked, QStringList({"A conversion is running. Stop it?", "A conversion is running. Stop it?",
                                  "Failed to convert 2 files!"}));
    EXPECT_FALSE(conv->isVisible());
    EXPECT_FALSE(runner.isRunning());
    EXPECT_EQ(toolsStarted, 3);
    // The first file converted; the two under way were stopped; the last never started.
    EXPECT_EQ(captions(), QStringList({"hang2.wav", "hang3.wav", "r4.wav"}));
    EXPECT_TRUE(conv->RowFailure(2).isEmpty());
}

#include "ConverterWindowTest.moc"
