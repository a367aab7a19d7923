// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "presentation/FontSettings.h"

#include "storage/InitFileStore.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <cmath>

bool IsSaneFontHeight(qint32 height)
{
    // Either sign is accepted: 12 and -12 are sane, while 0, 5, 129 and -200 are not.
    return (height >= kMinFontPixels && height <= kMaxFontPixels)
           || (height <= -kMinFontPixels && height >= -kMaxFontPixels);
}

qint32 FontSpec::pointSize(int dpi) const
{
    // In double from the start: -height overflows for the lowest 32-bit number.
    const double points = -double(height) * 72.0 / double(dpi > 0 ? dpi : 96);
    // Bounded before the cast so the conversion to qint32 stays in range.
    return qint32(qBound(-1e9, std::round(points), 1e9));
}

FontSpec DesignedFont()
{
    FontSpec spec;
    spec.name = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    spec.height = -12;
    spec.pitch = 0;
    spec.charset = 1;
    return spec;
}

FontSpec SystemIconFont()
{
    const QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    FontSpec spec;
    spec.name = font.family();
    // The system font's pixel size is used when it is set in pixels; otherwise its point size is
    // converted at 96 dpi, so 9 points give -12.
    spec.height = font.pixelSize() > 0 ? -font.pixelSize()
                                       : -qint32(std::lround(font.pointSizeF() * 96.0 / 72.0));
    spec.pitch = font.fixedPitch() ? 2 : 0;
    spec.charset = 1;
    return spec;
}

FontSpec ReadMainFont(InitFileStore &store, const FontSpec &mainFont, const FontSpec &iconFont,
                      FontFlags &flags)
{
    flags.useBuildInFont = store.ReadBool(QStringLiteral("UseBuildInFont"), false);
    // The height comes from mainFont even when the icon font is the base, because temp.height is
    // overwritten with it below.
    const qint32 defaultHeight = mainFont.height;
    FontSpec temp = flags.useBuildInFont ? mainFont : iconFont;
    flags.useFontSettings = store.ReadBool(QStringLiteral("UseFontSettings"), true);
    flags.useFontHeight = store.ReadBool(QStringLiteral("UseFontHeight"), false);
    temp.height = defaultHeight;
    if (flags.useFontSettings) {
        temp.name = store.ReadString(QStringLiteral("FontDefName"), temp.name);
        temp.color = store.ReadInteger(QStringLiteral("FontDefColor"), 0);
        if (flags.useFontHeight) {
            const qint32 stored = store.ReadInteger(QStringLiteral("FontDefHeight"), temp.height);
            if (IsSaneFontHeight(stored))
                temp.height = stored;
        }
        temp.pitch = store.ReadInteger(QStringLiteral("FontDefPitch"), temp.pitch);
        temp.charset = store.ReadInteger(QStringLiteral("FontDefCharset"), temp.charset);
    }
    // The main window takes face, character set, pitch and height; its colour stays its own.
    FontSpec result = mainFont;
    // The stored font is taken only when face, character set or height differ from mainFont; a
    // change in pitch alone leaves result equal to mainFont.
    if (temp.name != mainFont.name || temp.charset != mainFont.charset || temp.height != mainFont.height) {
        result.name = temp.name;
        result.charset = temp.charset;
        result.pitch = temp.pitch;
        result.height = temp.height;
    }
    return result;
}

void WriteMainFont(InitFileStore &store, const FontFlags &flags, const FontSpec &font, int dpi)
{
    store.WriteBool(QStringLiteral("UseBuildInFont"), flags.useBuildInFont);
    store.WriteBool(QStringLiteral("UseFontSettings"), flags.useFontSettings);
    store.WriteBool(QStringLiteral("UseFontHeight"), flags.useFontHeight);
    store.WriteString(QStringLiteral("FontDefName"), font.name);
    store.WriteInteger(QStringLiteral("FontDefColor"), font.color);
    store.WriteInteger(QStringLiteral("FontDefHeight"), font.height);
    // The point size is written next to the pixel height but is not read back by ReadMainFont.
    store.WriteInteger(QStringLiteral("FontDefSize"), font.pointSize(dpi));
    store.WriteInteger(QStringLiteral("FontDefPitch"), font.pitch);
    store.WriteInteger(QStringLiteral("FontDefCharset"), font.charset);
}

QFont ToQFont(const FontSpec &spec, const QFont &base)
{
    QFont font = base;
    // An empty name keeps the base font's family.
    if (!spec.name.isEmpty())
        font.setFamily(spec.name);
    // A height outside the sane range keeps the base size; the sign is dropped, so -12 and 12 both
    // give 12 pixels.
    if (IsSaneFontHeight(spec.height))
        font.setPixelSize(spec.height < 0 ? -spec.height : spec.height);
    font.setFixedPitch(spec.pitch == 2);
    return font;
}
