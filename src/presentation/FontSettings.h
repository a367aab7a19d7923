// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QFont>
#include <QString>

class InitFileStore;

/// A font as the settings file describes it. Height is negative pixels (the character height),
/// pitch 0 default, 1 variable, 2 fixed; the character set is kept but has no effect here.
struct FontSpec
{
    QString name;
    qint32 color = 0;
    qint32 height = -12;
    qint32 pitch = 0;
    qint32 charset = 1;

    /// Point size at a given number of pixels per inch, rounded as the height converts.
    qint32 pointSize(int dpi = 96) const;

    bool operator==(const FontSpec &o) const
    {
        return name == o.name && color == o.color && height == o.height && pitch == o.pitch
               && charset == o.charset;
    }
};

/// Character heights the program accepts, in pixels either way of the sign; a stored or chosen
/// height outside them (0, -3000, -2147483648) gives the default font height instead.
inline constexpr qint32 kMinFontPixels = 6;
inline constexpr qint32 kMaxFontPixels = 128;
/// Whether a height lies within kMinFontPixels and kMaxFontPixels.
bool IsSaneFontHeight(qint32 height);

/// The three font flags of the settings file.
struct FontFlags
{
    bool useBuildInFont = false;
    bool useFontSettings = true;
    bool useFontHeight = false;
};

/// The font the main window is designed with: the default sans-serif face at 12 pixels.
FontSpec DesignedFont();
/// The system's icon font at its own size.
FontSpec SystemIconFont();

/// Builds the main window's font from the settings: the designed font or the system icon font
/// at the default font height, then, when "UseFontSettings" is set, the stored face, pitch,
/// character set and (with "UseFontHeight") height. Flags are read into flags. A stored height
/// that is not sane counts as missing.
FontSpec ReadMainFont(InitFileStore &store, const FontSpec &mainFont, const FontSpec &iconFont,
                      FontFlags &flags);
/// Appends the three flags and the six "FontDef" entries.
void WriteMainFont(InitFileStore &store, const FontFlags &flags, const FontSpec &font, int dpi);

/// A toolkit font for a described font.
QFont ToQFont(const FontSpec &spec, const QFont &base = QFont());
