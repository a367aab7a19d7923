// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// The settings model on any settings file: the values, the four placements and the font, and
// that the settings the program writes read back as the same settings.
#include "FuzzSupport.h"

#include "presentation/FontSettings.h"
#include "storage/AppSettings.h"
#include "storage/InitFileStore.h"

#include <QGuiApplication>

namespace {
// A list is written without gaps, so an item may move to a lower index, whose end tag it may
// hold: such an item is written up to that tag (a value cannot hold its own end tag), and one
// that is then empty is not read back.
QStringList asWritten(const QStringList &items, const QString &word)
{
    QStringList written;
    for (int i = 0; i < items.size(); ++i) {
        QString item = items.at(i);
        const qsizetype end = item.indexOf(QStringLiteral("</") + word + QString::number(i) + QLatin1Char('>'));
        if (end >= 0)
            item.truncate(end);
        if (!item.isEmpty())
            written << item;
    }
    return written;
}

// Whether b is what reading the settings a wrote gives.
bool same(const AppSettings &a, const AppSettings &b)
{
    return a.projectDir == b.projectDir && a.autoSuffix == b.autoSuffix && a.autoClose == b.autoClose
           && a.autoMP3 == b.autoMP3 && a.useMilliseconds == b.useMilliseconds
           && a.displayTheme == b.displayTheme && a.recordLimit == b.recordLimit
           && a.autoNext == b.autoNext && a.useFilePool == b.useFilePool && a.recordTime == b.recordTime
           && a.mp3Bitrate == b.mp3Bitrate && a.autoPlayback == b.autoPlayback
           && a.deleteTempFiles == b.deleteTempFiles && a.id3Artist == b.id3Artist
           && a.id3Album == b.id3Album && a.id3Year == b.id3Year && a.convId3Year == b.convId3Year
           && a.convId3Artist == b.convId3Artist && a.convId3Album == b.convId3Album
           && a.convMp3Bitrate == b.convMp3Bitrate && a.convFormat == b.convFormat
           && a.openConverter == b.openConverter && a.converterAutoClose == b.converterAutoClose
           && a.startPos == b.startPos && a.endPos == b.endPos
           && a.custBackgroundImage == b.custBackgroundImage
           && asWritten(a.recentFolders, QStringLiteral("RecentFolder")) == b.recentFolders
           && asWritten(a.recentFiles, QStringLiteral("Recent")) == b.recentFiles;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Fonts need the toolkit's application object.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    InitFileStore store(InitFileStore::Mode::Xml);
    store.LoadContent(FuzzBytes(data, size));
    const AppSettings settings = AppSettings::FromStore(store, QStringLiteral("/storage/"));

    // Saved and read again, the settings are the same (but for list items that cannot be
    // written at their new place whole).
    InitFileStore saved(InitFileStore::Mode::Xml);
    settings.WriteEntries(saved);
    InitFileStore reread(InitFileStore::Mode::Xml);
    FUZZ_ASSERT(reread.LoadContent(saved.fileBytes()));
    FUZZ_ASSERT(same(settings, AppSettings::FromStore(reread, QStringLiteral("/storage/"))));

    // Placements: read, brought onto two screens, written and read again unchanged.
    const QRect centred(100, 50, 650, 451);
    const QList<QRect> screens = {QRect(0, 0, 1920, 1040), QRect(1920, -200, 1280, 1024)};
    for (int i = 0; i < kPlacementWindows; ++i) {
        const QString text = store.ReadString(QLatin1String(PlacementKey(i)), PlacementText({false, centred}));
        Placement placement = ParsePlacement(text, centred);
        placement.rect = FitPlacement(placement.rect, screens);
        FUZZ_ASSERT(placement.maximized || FitPlacement(placement.rect, screens) == placement.rect);
        const Placement back = ParsePlacement(PlacementText(placement), centred);
        FUZZ_ASSERT(back.maximized == placement.maximized);
        FUZZ_ASSERT(placement.maximized || back.rect == placement.rect);
    }

    // The font: built from the settings, in a sane size, and as the toolkit takes it.
    FontFlags flags;
    FontSpec designed = DesignedFont();
    const FontSpec font = ReadMainFont(store, designed, SystemIconFont(), flags);
    FUZZ_ASSERT(IsSaneFontHeight(font.height));
    const QFont qfont = ToQFont(font);
    FUZZ_ASSERT(qfont.pixelSize() <= kMaxFontPixels);
    InitFileStore fontStore(InitFileStore::Mode::Xml);
    WriteMainFont(fontStore, flags, font, 96);
    font.pointSize(72);
    font.pointSize(0);
    return 0;
}
