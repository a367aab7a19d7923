// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "CaptionFit.h"
#include "MessageAnswers.h"
#include "ProgramUnderTest.h"
#include "dialogs/ui/TFrmOptions.h"
#include "presentation/ui/Presentation.h"
#include "storage/InitFileStore.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <sys/mount.h>

namespace {
// Runs steps inside the options window shown as the user shows it (View, Options); returns
// when the window has closed. The steps must close it; a window left open is closed after
// 20 s so that a failing test cannot hang.
void InOptions(ProgramUnderTest &p, const std::function<void(TFrmOptions *)> &steps)
{
    TFrmOptions *options = p.main->FrmOptions();
    QTimer::singleShot(0, options, [options, steps] {
        EXPECT_TRUE(options->isVisible());
        steps(options);
    });
    QTimer::singleShot(20000, options, [options] { options->close(); });
    p.main->MenOptions->trigger();
}

// Answers the next file or folder dialog with path, as the user picks it (an empty path
// cancels). openedOn receives the folder the dialog showed first. It watches from the event
// loop without blocking it, since other modal windows may come first.
void AnswerFileDialog(const QString &path, QString *openedOn = nullptr)
{
    auto *poll = new QTimer(qApp);
    poll->setInterval(10);
    auto *waited = new int(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, waited, path, openedOn] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            if (++*waited > 1000) {
                ADD_FAILURE() << "no file dialog came";
                delete waited;
                poll->deleteLater();
                poll->stop();
            }
            return;
        }
        poll->stop();
        poll->deleteLater();
        delete waited;
        if (openedOn)
            *openedOn = dialog->directory().absolutePath();
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        if (dialog->fileMode() == QFileDialog::Directory) {
            dialog->setDirectory(path);
        } else {
            // Typed into the name box, as a person does: selectFile() leaves a box that has the
            // focus alone, and the box has it when the dialog comes back.
            for (QAbstractItemView *view : dialog->findChildren<QAbstractItemView *>())
                view->clearSelection();
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(path);
        }
        static_cast<QDialog *>(dialog)->accept();
    });
    poll->start();
}

// Clicks a check box on its box, where a person clicks; the widget may be wider than its text.
void ClickCheckBox(QCheckBox *box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
}

QImage iconImage(QAbstractButton *button)
{
    return button->icon().isNull() ? QImage() : button->icon().pixmap(button->iconSize()).toImage();
}

QByteArray JpegBytes(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG");
    return bytes;
}

// Typing a theme name into the open options window changes the look at once, letter by
// letter: the night theme's pictures, then a name that names no theme file leaves every
// picture empty without a word; the typed text is what is stored at exit.
TEST(OptionsWindow, ThemeFollowsTyping)
{
    ProgramUnderTest p;
    const QImage standard = iconImage(p.main->BtnOpen);
    ASSERT_FALSE(standard.isNull());
    QImage night;
    bool emptied = false;
    MessageAnswers messages;
    InOptions(p, [&](TFrmOptions *o) {
        QLineEdit *edit = o->CbbTheme->lineEdit();
        edit->selectAll();
        QTest::keyClicks(edit, "StyleNight.wvthm");
        night = iconImage(p.main->BtnOpen);
        edit->selectAll();
        QTest::keyClicks(edit, "NoSuchTheme.wvthm");
        emptied = p.main->BtnOpen->icon().isNull() && p.main->BtnPlay->icon().isNull();
        WaitFor([&] { return messages.seen().size() > 0; }, 100);
        o->close();
    });
    EXPECT_FALSE(night.isNull());
    EXPECT_NE(night, standard);
    EXPECT_TRUE(emptied);
    EXPECT_EQ(messages.seen().size(), 0);
    EXPECT_EQ(p.main->options().displayTheme(), QString("NoSuchTheme.wvthm"));
    const QString settings = p.inst.settingsFile();
    p.stop();
    InitFileStore store(InitFileStore::Mode::Xml);
    ASSERT_TRUE(store.Load(settings));
    EXPECT_EQ(store.ReadString("DisplayTheme", ""), QString("NoSuchTheme.wvthm"));
}

// A first start, as a new user: a box ticked in the options and confirmed with OK is in force
// at once and is in the settings file after exit, and ticked again at the next start.
TEST(OptionsWindow, CheckBoxReachesSettingsFile)
{
    ProgramUnderTest p;
    InOptions(p, [&](TFrmOptions *o) {
        EXPECT_FALSE(o->ChbAutoMP3->isChecked());
        ClickCheckBox(o->ChbAutoMP3);
        EXPECT_TRUE(p.main->options().autoMP3());
        QTest::mouseClick(o->BtnOK, Qt::LeftButton);
    });
    EXPECT_FALSE(p.main->FrmOptions()->isVisible());
    const QString settings = p.inst.settingsFile();
    p.stop();
    InitFileStore store(InitFileStore::Mode::Xml);
    ASSERT_TRUE(store.Load(settings));
    EXPECT_EQ(store.ReadInteger("AutoMP3", -1), 1);
    p.start();
    EXPECT_TRUE(p.main->FrmOptions()->ChbAutoMP3->isChecked());
}

// Closing with the close box keeps every change (they are saved at exit), while the project
// folder in use stays the old one until OK.
TEST(OptionsWindow, CloseBoxKeepsChanges)
{
    ProgramUnderTest p;
    const QString inUse = p.main->projectFolder();
    const QString other = p.inst.root() + "Elsewhere/";
    QDir().mkpath(other);
    InOptions(p, [&](TFrmOptions *o) {
        ClickCheckBox(o->ChkDeleteTempFiles);
        o->EdtProjectDir->selectAll();
        QTest::keyClicks(o->EdtProjectDir, other);
        o->close();
    });
    EXPECT_TRUE(p.main->options().deleteTempFiles());
    EXPECT_EQ(p.main->FrmOptions()->EdtProjectDir->text(), other);
    EXPECT_EQ(p.main->FrmOptions()->EdtProjectDir->toolTip(), other);
    EXPECT_EQ(p.main->projectFolder(), inUse);
    const QString settings = p.inst.settingsFile();
    p.stop();
    InitFileStore store(InitFileStore::Mode::Xml);
    ASSERT_TRUE(store.Load(settings));
    EXPECT_EQ(store.ReadInteger("DeleteTempFiles", -1), 1);
    EXPECT_EQ(store.ReadString("ProjectDir", ""), other);
}

// OK with a project folder that does not exist (or an empty field) asks whether to change it.
// Cancel keeps the window open with the field as it was; No takes the missing folder as it is,
// without creating it; Yes opens the folder browser and takes the folder chosen there.
TEST(OptionsWindow, OkAsksAboutMissingProjectFolder)
{
    const struct
    {
        const char *answer;
        const char *typed;
        bool staysOpen;
        const char *inUse; // "" keeps the folder in use; "typed" or "chosen"
    } cases[] = {
        {"Cancel", "", true, ""},
        {"Cancel", "missing", true, ""},
        {"", "missing", true, ""}, // the message's close box counts as Cancel
        {"No", "missing", false, "typed"},
        {"No", "", false, "typed"},
        {"Yes", "missing", false, "chosen"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.answer) + " / " + c.typed);
        ProgramUnderTest p;
        const QString before = p.main->projectFolder();
        const QString typed = QString(c.typed).isEmpty() ? QString() : p.inst.root() + "gone/" + c.typed + "/";
        const QString chosen = p.inst.root() + "Chosen";
        QDir().mkpath(chosen);
        bool open = false;
        QString field;
        QList<MessageAnswers::Seen> seen;
        InOptions(p, [&](TFrmOptions *o) {
            o->EdtProjectDir->setText(typed);
            if (QString(c.answer) == "Yes")
                AnswerFileDialog(chosen);
            MessageAnswers answer({c.answer});
            o->BtnOK->click();
            open = o->isVisible();
            field = o->EdtProjectDir->text();
            seen = answer.seen();
            if (o->isVisible())
                o->close();
        });
        ASSERT_EQ(seen.size(), 1);
        EXPECT_EQ(seen[0].text, QString("The project directory either does not exist or is empty. Do you want to "
                                         "change it?"));
        QStringList buttons = seen[0].buttons;
        buttons.sort();
        EXPECT_EQ(buttons, QStringList({"Cancel", "No", "Yes"}));
        EXPECT_EQ(open, c.staysOpen);
        const QString expectedInUse = QString(c.inUse) == "typed" ? typed
                                      : QString(c.inUse) == "chosen" ? chosen + "/"
                                                                   : before;
        EXPECT_EQ(p.main->projectFolder(), expectedInUse);
        EXPECT_EQ(field, QString(c.inUse) == "chosen" ? chosen + "/" : typed);
        if (!typed.isEmpty())
            EXPECT_FALSE(QFileInfo::exists(typed));
    }
}

// A project folder typed as a relative path, as a file, or on a disk that cannot be written is
// questioned like a missing one (in the language in use), with the path and what is wrong with
// it below the question; Cancel keeps the window and the text as typed.
TEST(OptionsWindow, OkQuestionsUnusableProjectFolder)
{
    ProgramUnderTest p("Deutsch");
    WriteAll(p.inst.root() + "take.wav", "RIFF");
    SmallDisk disk(1 << 20);
    const bool readOnly = disk.mounted() && QDir().mkpath(disk.path() + "rec")
                          && ::mount(nullptr, QFile::encodeName(disk.path()).constData(), nullptr,
                                     MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    struct Case
    {
        QString typed;
        QString reason;
    };
    QList<Case> cases = {
        {"Aufnahmen/", "This is not a full path from the root folder."},
        {p.inst.root() + "take.wav", "This is a file, not a folder."},
    };
    if (readOnly)
        cases.append({disk.path() + "rec/", "No file can be created in this folder."});
    const QString before = p.main->projectFolder();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        bool open = false;
        QString field;
        QList<MessageAnswers::Seen> seen;
        InOptions(p, [&](TFrmOptions *o) {
            o->EdtProjectDir->setText(c.typed);
            MessageAnswers answer({"Cancel"});
            o->BtnOK->click();
            open = o->isVisible();
            field = o->EdtProjectDir->text();
            seen = answer.seen();
            o->close();
        });
        ASSERT_EQ(seen.size(), 1);
        EXPECT_EQ(seen[0].text, QString("Der Projektordner existiert nicht oder ist leer. Möchten Sie ihn ändern?"));
        EXPECT_EQ(seen[0].reason, c.typed + "\n" + c.reason);
        EXPECT_TRUE(open);
        EXPECT_EQ(field, c.typed);
        EXPECT_EQ(p.main->projectFolder(), before);
    }
    if (!readOnly)
        GTEST_SKIP() << "no read-only disk could be mounted here; the other cases ran";
}

// OK with an existing folder asks nothing and takes it as the project folder in use.
TEST(OptionsWindow, OkTakesUsableFolder)
{
    ProgramUnderTest p;
    const QString other = p.inst.root() + "Takes/";
    QDir().mkpath(other);
    MessageAnswers messages;
    InOptions(p, [&](TFrmOptions *o) {
        o->EdtProjectDir->setText(other);
        o->BtnOK->click();
        if (o->isVisible())
            o->close();
    });
    EXPECT_EQ(messages.seen().size(), 0);
    EXPECT_EQ(p.main->projectFolder(), other);
}

// The folder browser opens on the project folder when it exists; the root comes back as "/",
// a subfolder with one "/" at its end (also in the hint); cancelling changes nothing.
TEST(OptionsWindow, SelectProjectFolder)
{
    ProgramUnderTest p;
    const QString start = p.inst.root() + "Start";
    const QString sub = p.inst.root() + "Sub";
    QDir().mkpath(start);
    QDir().mkpath(sub);
    QString openedOn;
    QStringList fields;
    InOptions(p, [&](TFrmOptions *o) {
        o->EdtProjectDir->setText(start + "/");
        AnswerFileDialog(sub, &openedOn);
        o->BtnSelect->click();
        fields << o->EdtProjectDir->text() << o->EdtProjectDir->toolTip();
        AnswerFileDialog("/");
        o->BtnSelect->click();
        fields << o->EdtProjectDir->text();
        AnswerFileDialog(QString());
        o->BtnSelect->click();
        fields << o->EdtProjectDir->text();
        o->close();
    });
    EXPECT_EQ(openedOn, start);
    EXPECT_EQ(fields, QStringList({sub + "/", sub + "/", "/", "/"}));
}

// The two folder buttons hand their folder to the desktop when it exists, and do nothing for a
// missing or relative one.
TEST(OptionsWindow, FolderButtons)
{
    ProgramUnderTest p;
    const QString folder = p.inst.root() + "Project/";
    QDir().mkpath(folder);
    QDir::setCurrent(p.inst.root());
    InOptions(p, [&](TFrmOptions *o) {
        o->EdtProjectDir->setText(folder);
        o->BtnOpenFolder->click();
        o->EdtProjectDir->setText(p.inst.root() + "Missing/");
        o->BtnOpenFolder->click();
        o->EdtProjectDir->setText("Project/");
        o->BtnOpenFolder->click();
        o->BtnOpenTempFiles->click();
        o->close();
    });
    EXPECT_EQ(p.desktop->opened, QList<QUrl>({QUrl::fromLocalFile(folder),
                                              QUrl::fromLocalFile(p.main->tempFolder())}));
}

// A custom background that is no readable picture (text named .jpg, a JPEG cut short) is
// refused with a message naming the file; the background in use and its hint stay. A good
// JPEG then replaces it, and the reset brings back the theme's own.
TEST(OptionsWindow, CustomBackgroundBadFiles)
{
    ProgramUnderTest p;
    const QString good = p.inst.root() + "good.jpg";
    const QString text = p.inst.root() + "notes.jpg";
    const QString cut = p.inst.root() + "cut.jpg";
    const QByteArray jpeg = JpegBytes(160, 120);
    WriteAll(good, jpeg);
    WriteAll(text, "just some words, no picture");
    WriteAll(cut, jpeg.left(jpeg.size() / 2));
    const QSize themeBackground = p.main->picture(PicImgMain).size();
    QList<MessageAnswers::Seen> seen;
    QStringList hints;
    QList<QSize> sizes;
    InOptions(p, [&](TFrmOptions *o) {
        MessageAnswers answer({"OK", "OK"});
        for (const QString &file : {text, cut}) {
            AnswerFileDialog(file);
            o->BtnCustBackground->click();
            hints << o->BtnCustBackground->toolTip();
            sizes << p.main->picture(PicImgMain).size();
        }
        AnswerFileDialog(good);
        o->BtnCustBackground->click();
        hints << o->BtnCustBackground->toolTip();
        sizes << p.main->picture(PicImgMain).size();
        seen = answer.seen();
        o->BtnCustBackgroundReset->click();
        hints << o->BtnCustBackground->toolTip();
        sizes << p.main->picture(PicImgMain).size();
        o->close();
    });
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].text, "Custom background: " + text);
    EXPECT_EQ(seen[1].text, "Custom background: " + cut);
    EXPECT_EQ(seen[0].reason, QString("This file is not a picture that can be read. The background stays as it was."));
    EXPECT_EQ(hints, QStringList({"Custom background", "Custom background", "Custom background: " + good,
                                  "Custom background"}));
    EXPECT_EQ(sizes, QList<QSize>({themeBackground, themeBackground, QSize(160, 120), themeBackground}));
    EXPECT_EQ(p.main->customBackground(), QString());
}
} // namespace

namespace {
// In every shipped language the options window is as large as its texts need: no caption of a
// label, check box or button is cut, and every control lies inside the window.
TEST(OptionsWindow, NothingCutInAnyLanguage)
{
    for (const QByteArray &language : ShippedLanguages()) {
        for (const FontCase &font : FontCases()) {
            SCOPED_TRACE((language + ", " + font.name).toStdString());
            ProgramUnderTest p(language, font.settings);
            TFrmOptions *o = p.main->FrmOptions();
            o->show();
            QTest::qWait(50);
            EXPECT_EQ(CutCaptions(o), QStringList());
            EXPECT_EQ(o->LblBitrate->text(), QString("MP3 kbit/s"));
            o->close();
        }
    }
}
} // namespace
