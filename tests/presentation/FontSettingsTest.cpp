// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "presentation/FontSettings.h"

#include "storage/InitFileStore.h"

#include "QtPrinters.h"
#include <QTemporaryFile>
#include <gtest/gtest.h>

#include <limits>

namespace {
FontSpec fromSettings(const QByteArray &entries, FontFlags &flags)
{
    InitFileStore store(InitFileStore::Mode::Xml);
    const QByteArray file = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<InitFile>\r\n" + entries
                            + "</InitFile>\r\n";
    QTemporaryFile temp;
    temp.open();
    temp.write(file);
    temp.close();
    store.Load(temp.fileName());
    FontSpec designed = DesignedFont();
    designed.name = "Designed Sans";
    FontSpec icon;
    icon.name = "Icon Sans";
    icon.height = -15;
    icon.pitch = 1;
    icon.charset = 0;
    return ReadMainFont(store, designed, icon, flags);
}

// The main window's font at start-up: the icon font (or, with "UseBuildInFont", the designed
// one) at the designed height, then the stored face, pitch, character set and, only with
// "UseFontHeight", height; only the number 1 counts as a set flag.
TEST(FontSettings, MainFontFromSettings)
{
    const QByteArray stored = "  <FontDefName>Stored Serif</FontDefName>\r\n"
                              "  <FontDefHeight>-20</FontDefHeight>\r\n  <FontDefPitch>2</FontDefPitch>\r\n"
                              "  <FontDefCharset>238</FontDefCharset>\r\n";
    const struct { const char *what; QByteArray entries; QString name; qint32 height, pitch, charset; } cases[] = {
        {"no settings", "", "Icon Sans", -12, 1, 0},
        {"stored face", stored, "Stored Serif", -12, 2, 238},
        {"stored height", stored + "  <UseFontHeight>1</UseFontHeight>\r\n", "Stored Serif", -20, 2, 238},
        {"settings off", stored + "  <UseFontSettings>0</UseFontSettings>\r\n", "Icon Sans", -12, 1, 0},
        {"settings 2", stored + "  <UseFontSettings>2</UseFontSettings>\r\n", "Icon Sans", -12, 1, 0},
        {"designed font", stored + "  <UseBuildInFont>1</UseBuildInFont>\r\n  <UseFontSettings>0</UseFontSettings>\r\n",
         "Designed Sans", -12, 0, 1},
    };
    for (const auto &c : cases) {
        FontFlags flags;
        const FontSpec font = fromSettings(c.entries, flags);
        EXPECT_EQ(font.name, c.name) << c.what;
        EXPECT_EQ(font.height, c.height) << c.what;
        EXPECT_EQ(font.pitch, c.pitch) << c.what;
        EXPECT_EQ(font.charset, c.charset) << c.what;
    }
}

// Negative heights are pixel sizes; pitch 2 is a fixed-pitch face.
TEST(FontSettings, ToolkitFont)
{
    FontSpec spec;
    spec.name = "DejaVu Sans Mono";
    spec.height = -17;
    spec.pitch = 2;
    const QFont font = ToQFont(spec);
    EXPECT_EQ(font.pixelSize(), 17);
    EXPECT_TRUE(font.fixedPitch());
    EXPECT_EQ(font.family(), QString("DejaVu Sans Mono"));
    EXPECT_EQ(spec.pointSize(96), 13);
}
}

namespace {
// Stored heights outside a sane range count as missing: the main window keeps the default
// height; sane ones of either sign are taken.
TEST(FontSettings, InsaneHeightsGiveDefault)
{
    const struct { const char *stored; qint32 height; } cases[] = {
        {"-2147483648", -12}, {"2147483647", -12}, {"-3000", -12}, {"3000", -12}, {"0", -12},
        {"-5", -12}, {"-129", -12}, {"99999999999", -12}, {"-6", -6}, {"-128", -128}, {"20", 20},
    };
    for (const auto &c : cases) {
        FontFlags flags;
        const FontSpec font = fromSettings("  <UseFontHeight>1</UseFontHeight>\r\n  <FontDefHeight>"
                                               + QByteArray(c.stored) + "</FontDefHeight>\r\n",
                                           flags);
        EXPECT_EQ(font.height, c.height) << c.stored;
    }
}

// Point sizes of any height are computed without overflow; a toolkit font never takes a size
// outside the sane range.
TEST(FontSettings, ExtremeHeightsConvertSafely)
{
    FontSpec spec;
    spec.height = std::numeric_limits<qint32>::min();
    EXPECT_GT(spec.pointSize(96), 0);
    const QFont base = QFont("DejaVu Sans", 9);
    EXPECT_EQ(ToQFont(spec, base).pointSize(), 9);
    spec.height = -3000;
    EXPECT_EQ(ToQFont(spec, base).pointSize(), 9);
}
}
