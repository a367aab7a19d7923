// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "shell/ui/TFrmMain.h"

#include "ModalAnswer.h"
#include "PictureFiles.h"
#include "ProgramFixture.h"
#include "audio/ui/TFrmAudio.h"
#include "dialogs/ui/TFrmOptions.h"

#include <QBuffer>
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
QImage iconImage(QAbstractButton *button)
{
    return button->icon().isNull() ? QImage() : button->icon().pixmap(button->iconSize()).toImage();
}

QImage labelImage(QLabel *label)
{
    return label->pixmap().toImage();
}

QList<QToolButton *> toolButtons(TFrmMain &m)
{
    return {m.BtnOpen, m.BtnSave, m.BtnStop, m.BtnPlay, m.BtnPause, m.BtnRecord, m.BtnRecordNext,
            m.BtnConvert, m.BtnFilePool};
}

// At start the standard theme puts its pictures on every tool button, the tool bar and the
// document window, at 42 x 42 (30 x 30 for the marker buttons) on a 96 dpi screen.
TEST(Themes, StandardThemeAtStart)
{
    Program p("");
    TFrmMain &m = *p.main;
    for (QToolButton *b : toolButtons(m))
        EXPECT_FALSE(b->icon().isNull()) << b->objectName().toStdString();
    EXPECT_EQ(m.picture(PicBtnOpen).size(), QSize(42, 42));
    EXPECT_EQ(m.picture(PicBtnFind).size(), QSize(30, 30));
    EXPECT_EQ(m.picture(PicImgMain).size(), QSize(800, 600));
    EXPECT_FALSE(m.ImgButtons->pixmap().isNull());
    EXPECT_EQ(m.ImgButtons->geometry(), m.PnlTop->rect());
    TFrmAudio *d = m.documentWindows().value(0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(labelImage(d->ImgMain).size(), QSize(800, 600));
    EXPECT_FALSE(d->BtnEndPos->icon().isNull());
    EXPECT_FALSE(d->BtnStartPos->icon().isNull());
    EXPECT_FALSE(d->ImgPanel->pixmap().isNull());
    EXPECT_FALSE(d->ImgStop->pixmap().isNull());

    QStringList themes;
    for (int i = 0; i < m.FrmOptions()->CbbTheme->count(); ++i)
        themes << m.FrmOptions()->CbbTheme->itemText(i);
    themes.sort();
    EXPECT_EQ(themes, QStringList({"StyleNight.wvthm", "StyleStandard.wvthm"}));
    EXPECT_EQ(m.FrmOptions()->CbbTheme->currentText(), QString("StyleStandard.wvthm"));
}

// Choosing the second theme in the options' theme box changes the tool-button pictures, the
// tool bar and the open document at once; a name that names no file empties them all, and the
// first theme brings back exactly its pictures.
TEST(Themes, SwitchingThemes)
{
    Program p("");
    TFrmMain &m = *p.main;
    TFrmAudio *d = m.documentWindows().value(0);
    ASSERT_NE(d, nullptr);
    const QImage standardOpen = iconImage(m.BtnOpen);
    const QImage standardPanel = labelImage(m.ImgButtons);
    const QImage standardBackground = labelImage(d->ImgMain);

    m.FrmOptions()->CbbTheme->setEditText("StyleNight.wvthm");
    EXPECT_NE(iconImage(m.BtnOpen), standardOpen);
    EXPECT_FALSE(m.BtnOpen->icon().isNull());
    EXPECT_NE(labelImage(m.ImgButtons), standardPanel);
    EXPECT_NE(labelImage(d->ImgMain), standardBackground);
    EXPECT_FALSE(d->ImgMain->pixmap().isNull());

    m.FrmOptions()->CbbTheme->setEditText("StyleNone.wvthm");
    for (QToolButton *b : toolButtons(m))
        EXPECT_TRUE(b->icon().isNull()) << b->objectName().toStdString();
    EXPECT_TRUE(m.ImgButtons->pixmap().isNull());
    EXPECT_TRUE(d->ImgMain->pixmap().isNull());
    EXPECT_TRUE(d->BtnEndPos->icon().isNull());

    m.FrmOptions()->CbbTheme->setEditText("StyleStandard.wvthm");
    EXPECT_EQ(iconImage(m.BtnOpen), standardOpen);
    EXPECT_EQ(labelImage(m.ImgButtons), standardPanel);
    EXPECT_EQ(labelImage(d->ImgMain), standardBackground);
}

// A custom background replaces the theme's document background, also when the theme names no
// file; one that no longer exists is passed over.
TEST(Themes, CustomBackground)
{
    Program p("");
    TFrmMain &m = *p.main;
    TFrmAudio *d = m.documentWindows().value(0);
    ASSERT_NE(d, nullptr);
    QImage custom(120, 90, QImage::Format_RGB32);
    custom.fill(Qt::darkGreen);
    const QString path = p.inst.root() + "mine.jpg";
    ASSERT_TRUE(custom.save(path, "JPEG"));

    m.presentation().setCustomBackground(path);
    m.ApplyTheme("StyleNone.wvthm");
    EXPECT_EQ(labelImage(d->ImgMain).size(), QSize(120, 90));
    EXPECT_TRUE(m.BtnOpen->icon().isNull());

    m.presentation().setCustomBackground(p.inst.root() + "gone.jpg");
    m.ApplyTheme("StyleStandard.wvthm");
    EXPECT_EQ(labelImage(d->ImgMain).size(), QSize(800, 600));
}

// The options' reset button drops the custom background and its path from the hint.
TEST(Themes, ResetCustomBackground)
{
    Program p("");
    TFrmMain &m = *p.main;
    QImage custom(50, 40, QImage::Format_RGB32);
    custom.fill(Qt::red);
    const QString path = p.inst.root() + "mine.jpg";
    ASSERT_TRUE(custom.save(path, "JPEG"));
    m.presentation().setCustomBackground(path);
    ModalAnswer answer({QString()});
    m.FrmOptions()->exec();
    EXPECT_EQ(m.FrmOptions()->BtnCustBackground->toolTip(), "Custom background: " + path);
    m.FrmOptions()->BtnCustBackgroundReset->click();
    EXPECT_EQ(m.presentation().customBackground(), QString());
    EXPECT_EQ(m.FrmOptions()->BtnCustBackground->toolTip(), QString("Custom background"));
    EXPECT_EQ(m.picture(PicImgMain).size(), QSize(800, 600));
}

// A theme of broken pictures (missing, empty, truncated, junk, claiming 30000 x 30000 pixels)
// leaves those holders empty without a message, and the good ones in it still load.
TEST(Themes, BrokenPicturesStayEmpty)
{
    Program p("");
    TFrmMain &m = *p.main;
    const QString images = m.presentation().pictureFolder() + "Broken/";
    QDir().mkpath(images);
    QImage good(84, 84, QImage::Format_ARGB32);
    good.fill(Qt::blue);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    good.save(&buffer, "JPEG");
    QByteArray huge = jpeg;
    const qsizetype sof = huge.indexOf("\xFF\xC0");
    ASSERT_GE(sof, 0);
    huge[sof + 5] = char(0x75), huge[sof + 6] = char(0x30), huge[sof + 7] = char(0x75), huge[sof + 8] = char(0x30);
    WriteAll(images + "empty.png", "");
    WriteAll(images + "cut.jpg", jpeg.left(jpeg.size() / 2));
    WriteAll(images + "junk.png", "not a picture");
    WriteAll(images + "huge.jpg", huge);
    good.save(images + "good.png");
    QFile::remove(m.presentation().themeFolder() + "Broken.wvthm");
    WriteAll(m.presentation().themeFolder() + "Broken.wvthm",
             "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<InitFile>\r\n"
             "  <ImgMain>Broken/huge.jpg</ImgMain>\r\n  <BtnOpen>Broken/cut.jpg</BtnOpen>\r\n"
             "  <BtnSave>Broken/empty.png</BtnSave>\r\n  <BtnStop>Broken/junk.png</BtnStop>\r\n"
             "  <BtnPlay>Broken/missing.png</BtnPlay>\r\n  <BtnPause>Broken/good.png</BtnPause>\r\n"
             "  <ImgPanel>Broken/cut.jpg</ImgPanel>\r\n</InitFile>\r\n");
    ModalAnswer answer({"OK"});
    m.FrmOptions()->CbbTheme->setEditText("Broken.wvthm");
    WaitFor([&] { return !answer.seen().isEmpty(); }, 50);
    EXPECT_TRUE(answer.seen().isEmpty());
    for (ThemePicture broken : {PicImgMain, PicBtnOpen, PicBtnSave, PicBtnStop, PicBtnPlay, PicImgPanel})
        EXPECT_TRUE(m.picture(broken).isNull()) << ThemeKey(broken);
    EXPECT_EQ(m.picture(PicBtnPause).size(), QSize(42, 42));
    EXPECT_FALSE(m.BtnPause->icon().isNull());
    EXPECT_TRUE(m.ImgButtons->pixmap().isNull());
}
}

namespace {
// A custom background of 8000 x 8000 pixels is decoded once, at no more than the screen's
// size, and every document window shows that one picture.
TEST(Themes, HugeBackgroundIsSharedAtScreenSize)
{
    Program p("");
    TFrmMain &m = *p.main;
    const QString path = p.inst.root() + "huge.jpg";
    WriteAll(path, MakeJpeg(8000, 8000));
    m.presentation().setCustomBackground(path);
    m.ApplyTheme("StyleStandard.wvthm");
    m.MenNewClick();
    m.MenNewClick();
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const QList<TFrmAudio *> documents = m.documentWindows();
    ASSERT_EQ(documents.size(), 3);
    const qint64 shared = documents.first()->ImgMain->pixmap().cacheKey();
    for (TFrmAudio *d : documents) {
        const QPixmap shown = d->ImgMain->pixmap();
        EXPECT_FALSE(shown.isNull());
        EXPECT_LE(shown.width(), screen.width());
        EXPECT_LE(shown.height(), screen.height());
        EXPECT_EQ(shown.cacheKey(), shared);
    }
    EXPECT_EQ(m.picture(PicImgMain).size(), screen);
}
}
