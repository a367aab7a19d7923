// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "storage/AppSettings.h"
#include "storage/InitFileStore.h"

#include "QtPrinters.h"
#include <gtest/gtest.h>

namespace {
// A file that lacks entries gives the "if missing" defaults, which differ from a first start.
TEST(AppSettings, MissingEntriesAndFirstStartDiffer)
{
    InitFileStore empty(InitFileStore::Mode::Xml);
    const AppSettings missing = AppSettings::FromStore(empty, "/s/");
    const AppSettings designed = AppSettings::Designed("/s/");
    EXPECT_EQ(missing.mp3Bitrate, QString("128"));
    EXPECT_EQ(designed.mp3Bitrate, QString("192"));
    EXPECT_TRUE(missing.converterAutoClose);
    EXPECT_FALSE(designed.converterAutoClose);
    EXPECT_EQ(missing.projectDir, QString("/s/Recording/"));
    EXPECT_EQ(designed.projectDir, QString("/s/Recording/"));
    EXPECT_TRUE(missing.autoClose);
    EXPECT_TRUE(missing.useFilePool);
    EXPECT_EQ(missing.displayTheme, QString("StyleStandard.wvthm"));
}

// Stored numbers tick a box for anything but 0; letters read as 0.
TEST(AppSettings, NumbersTickBoxes)
{
    InitFileStore store(InitFileStore::Mode::Xml);
    store.WriteString("AutoClose", "2");
    store.WriteString("UseFilePool", "abc");
    store.WriteString("ConvFormat", "x");
    store.WriteString("MP3Bitrate", "");
    const AppSettings s = AppSettings::FromStore(store, "/s/");
    EXPECT_TRUE(s.autoClose);
    EXPECT_FALSE(s.useFilePool);
    EXPECT_EQ(s.convFormat, 0);
    EXPECT_EQ(s.mp3Bitrate, QString("128"));
}

// Every entry is written in the file's order, and reading it back gives the same values.
TEST(AppSettings, EntriesRoundTripInOrder)
{
    AppSettings s = AppSettings::Designed("/store/");
    s.projectDir = "/music/a&b<c>/";
    s.id3Artist = "Ärzte";
    s.convFormat = 5;
    s.recentFolders = {"/x/", "/y/"};
    s.recentFiles = {"/r/1.wav", "/r/2.mp3"};
    InitFileStore store(InitFileStore::Mode::Xml);
    s.WriteEntries(store);
    const QByteArray body = store.body();
    const char *order[] = {"ProjectDir", "AutoSuffix", "AutoClose", "AutoMP3", "UseMilliseconds",
                           "DisplayTheme", "RecordLimit", "AutoNext", "UseFilePool", "RecordTime",
                           "MP3Bitrate", "AutoPlayback", "DeleteTempFiles", "ID3Artist", "ID3Album",
                           "ID3Year", "ConvID3Year", "ConvID3Artist", "ConvID3Album", "ConvMP3Bitrate",
                           "ConvFormat", "OpenConverter", "ConverterAutoClose", "StartPos", "EndPos",
                           "CustBackgroundImage", "RecentFolder0", "RecentFolder1", "Recent0", "Recent1"};
    qsizetype last = -1;
    for (const char *key : order) {
        const qsizetype at = body.indexOf("  <" + QByteArray(key) + ">");
        EXPECT_GT(at, last) << key;
        last = at;
    }
    const AppSettings back = AppSettings::FromStore(store, "/store/");
    EXPECT_EQ(back.projectDir, s.projectDir);
    EXPECT_EQ(back.id3Artist, s.id3Artist);
    EXPECT_EQ(back.convFormat, 5);
    EXPECT_EQ(back.recentFolders, s.recentFolders);
    EXPECT_EQ(back.recentFiles, s.recentFiles);
}

// List entries from index 20 on are not read; gaps only skip their index.
TEST(AppSettings, ListsReadIndexesZeroToNineteen)
{
    InitFileStore store(InitFileStore::Mode::Xml);
    store.WriteString("Recent0", "/a");
    store.WriteString("Recent2", "/c");
    store.WriteString("Recent20", "/u");
    store.WriteString("RecentFolder19", "/f/");
    store.WriteString("RecentFolder25", "/g/");
    const AppSettings s = AppSettings::FromStore(store, "/s/");
    EXPECT_EQ(s.recentFiles, QStringList({"/a", "/c"}));
    EXPECT_EQ(s.recentFolders, QStringList({"/f/"}));
}

// Placement texts: "Maximized", four numbers, and partly readable texts.
TEST(Placement, ParseTable)
{
    const QRect centred(100, 50, 650, 451);
    const struct { const char *text; bool maximized; QRect rect; } cases[] = {
        {"Maximized", true, centred},
        {"10;20;300;200", false, QRect(10, 20, 300, 200)},
        {" 10; -20;300;200", false, QRect(10, -20, 300, 200)},
        {"10;20;abc;200", false, QRect(10, 20, 650, 451)},
        {"10", false, QRect(10, 50, 650, 451)},
        {"maximized", false, centred},
        {"", false, centred},
    };
    for (const auto &c : cases) {
        const Placement p = ParsePlacement(QString::fromUtf8(c.text), centred);
        EXPECT_EQ(p.maximized, c.maximized) << c.text;
        if (!c.maximized)
            EXPECT_EQ(p.rect, c.rect) << c.text;
    }
    EXPECT_EQ(PlacementText({false, QRect(-5, 7, 640, 480)}), QString("-5;7;640;480"));
    EXPECT_EQ(PlacementText({true, QRect()}), QString("Maximized"));
}
}

namespace {
// Numbers of any size read without overflow: beyond the limit they count as the limit, and
// sizes are never negative.
TEST(Placement, HugeNumbersStayInRange)
{
    const QRect centred(100, 50, 650, 451);
    const int m = kMaxPlacementPixels;
    const struct { const char *text; QRect rect; } cases[] = {
        {"2147483647;2147483647;2147483647;2147483647", QRect(m, m, m, m)},
        {"-2147483648;-2147483648;-2147483648;-2147483648", QRect(-m, -m, 0, 0)},
        {"99999999999999999999;1;100000;100000", QRect(m, 1, 100000, 100000)},
        {"10;20;-300;200", QRect(10, 20, 0, 200)},
    };
    for (const auto &c : cases) {
        const Placement p = ParsePlacement(QString::fromUtf8(c.text), centred);
        EXPECT_EQ(p.rect, c.rect) << c.text;
        EXPECT_EQ(FitPlacement(p.rect, {}), p.rect) << c.text;
    }
}

// A window larger than its screen shrinks to it, one far off every screen comes back to the
// nearest, one that can be taken by its top edge stays; a second screen keeps its windows.
TEST(Placement, FitsOntoScreens)
{
    const QRect primary(0, 0, 1920, 1040);  // a task bar below
    const QRect second(1920, 0, 1280, 1024);
    const int m = kMaxPlacementPixels;
    const struct { const char *what; QRect stored; QRect fitted; } cases[] = {
        {"fits", QRect(100, 80, 650, 451), QRect(100, 80, 650, 451)},
        {"partly off to the left", QRect(-300, 80, 650, 451), QRect(-300, 80, 650, 451)},
        {"on the second screen", QRect(2000, 100, 800, 600), QRect(2000, 100, 800, 600)},
        {"larger than the screen", QRect(100000, 100000, 100000, 100000), QRect(1920, 0, 1280, 1024)},
        {"huge at the origin", QRect(0, 0, 100000, 100000), QRect(0, 0, 1920, 1040)},
        {"at the limit", QRect(m, m, m, m), QRect(1920, 0, 1280, 1024)},
        {"far left", QRect(-m, -m, 640, 480), QRect(0, 0, 640, 480)},
        {"far below", QRect(300, 50000, 640, 480), QRect(300, 560, 640, 480)},
        {"above the top", QRect(300, -200, 640, 480), QRect(300, 0, 640, 480)},
        {"far right of the second", QRect(90000, 10, 640, 480), QRect(2560, 10, 640, 480)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FitPlacement(c.stored, {primary, second}), c.fitted) << c.what;
    EXPECT_EQ(FitPlacement(QRect(100000, 5, 100000, 100000), {primary}), QRect(0, 0, 1920, 1040));
}
}

namespace {
// A placement brought onto the screens stays where it was put: the next start moves it no
// more, an empty window on the edge between two screens included.
TEST(Placement, FittingTwiceChangesNothing)
{
    const QList<QRect> screens = {QRect(0, 0, 1920, 1040), QRect(1920, -200, 1280, 1024)};
    const QRect cases[] = {
        QRect(100000, 100000, 100100, 0), QRect(100000, 100000, 0, 0), QRect(-5000, 900, 0, 300),
        QRect(1900, 1030, 40, 40), QRect(kMaxPlacementPixels, -kMaxPlacementPixels, 5, 0),
    };
    for (const QRect &c : cases) {
        const QRect once = FitPlacement(c, screens);
        EXPECT_EQ(FitPlacement(once, screens), once) << c.x() << "," << c.y() << " " << c.width() << "x" << c.height();
    }
}
}
