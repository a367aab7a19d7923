// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

class InitFileStore;

/// The values the settings file carries from one run to the next. The windows' controls are
/// the running configuration; this is the form in which they are read and written, so that
/// the file's layout and its defaults live in one place. A default-constructed object holds
/// the designed state, which is what a first start without a settings file shows.
struct AppSettings
{
    QString projectDir;
    QString autoSuffix = QStringLiteral("Audio_");
    bool autoClose = true;
    bool autoMP3 = false;
    bool useMilliseconds = false;
    QString displayTheme = QStringLiteral("StyleStandard.wvthm");
    bool recordLimit = false;
    bool autoNext = false;
    bool useFilePool = true;
    QString recordTime = QStringLiteral("3000");
    QString mp3Bitrate = QStringLiteral("192");
    bool autoPlayback = false;
    bool deleteTempFiles = false;
    QString id3Artist;
    QString id3Album;
    QString id3Year;
    QString convId3Year;
    QString convId3Artist;
    QString convId3Album;
    QString convMp3Bitrate = QStringLiteral("192");
    qint32 convFormat = 0;
    bool openConverter = false;
    bool converterAutoClose = false;
    bool startPos = false;
    bool endPos = false;
    QString custBackgroundImage;
    QStringList recentFolders; ///< converter target-folder history, in list order
    QStringList recentFiles;   ///< recent-files menu, from the top

    /// The designed state for a storage folder: only the project folder depends on it.
    static AppSettings Designed(const QString &storageFolder);

    /// Reads the entries of a loaded settings file; missing or empty entries take the
    /// defaults meant for a file that lacks them (which differ from the designed state for
    /// "MP3Bitrate" and "ConverterAutoClose"). Lists keep indexes 0 to 19 that hold a value.
    static AppSettings FromStore(InitFileStore &store, const QString &storageFolder);

    /// Appends the entries from "ProjectDir" to the "Recent" list, in the file's order.
    void WriteEntries(InitFileStore &store) const;
};

/// Window placement kept in the settings: "Maximized" or "left;top;width;height".
struct Placement
{
    bool maximized = false;
    QRect rect;
};

inline constexpr int kPlacementWindows = 4;
/// Keys of the four placed windows: main window, converter, filename pool, playlist.
const char *PlacementKey(int window);

/// Coordinates and sizes of a placement are kept within this many pixels, so that no
/// arithmetic on them can overflow.
inline constexpr int kMaxPlacementPixels = 1 << 20;

/// Reads a placement text; fields that are missing or unreadable keep the values of fallback.
/// Numbers beyond kMaxPlacementPixels count as that limit; sizes below 0 as 0.
Placement ParsePlacement(const QString &text, const QRect &fallback);

/// Brings a stored window rectangle onto the screens whose available areas are given (the
/// primary one first). A window no larger than the screen it lies most on (or the nearest
/// one) with a part of its top edge on that screen, where it can be taken and moved, stays as
/// it is; any other is made no larger than that screen and placed wholly on it. Without
/// screens nothing changes.
QRect FitPlacement(const QRect &stored, const QList<QRect> &available);
/// The placement text of a window.
QString PlacementText(const Placement &placement);
