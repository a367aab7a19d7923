// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "presentation/SoundPalette.h"

#include <QImage>

namespace {
// Samples a picture on a coarse grid: enough to judge its colours, cheap for any size.
template <typename Visit>
void Sample(const QImage &image, Visit visit)
{
    if (image.isNull())
        return;
    const int steps = 24;
    for (int y = 0; y < steps; ++y) {
        for (int x = 0; x < steps; ++x)
            visit(image.pixelColor(x * image.width() / steps, y * image.height() / steps));
    }
}
} // namespace

bool SoundPalette::IsDark(const QImage &background)
{
    double sum = 0;
    int count = 0;
    Sample(background, [&](const QColor &c) {
        sum += c.lightnessF();
        ++count;
    });
    return count > 0 && sum / count < 0.45;
}

SoundPalette SoundPalette::FromTheme(const QImage &background, const QImage &accent)
{
    const bool dark = IsDark(background);
    // The mean of the Play button's clearly coloured, opaque pixels.
    double r = 0, g = 0, b = 0;
    int count = 0;
    Sample(accent, [&](const QColor &c) {
        if (c.alphaF() > 0.5 && c.hsvSaturationF() > 0.3 && c.valueF() > 0.2) {
            r += c.redF();
            g += c.greenF();
            b += c.blueF();
            ++count;
        }
    });
    QColor tint = count > 0 ? QColor::fromRgbF(float(r / count), float(g / count), float(b / count))
                            : QColor(40, 140, 220);
    // Against the background: lighter on a dark one, darker on a light one.
    int h, s, l, a;
    tint.getHsl(&h, &s, &l, &a);
    tint.setHsl(h, s, dark ? qMax(l, 150) : qMin(l, 100));

    SoundPalette p;
    p.wave = tint;
    p.wave.setAlpha(210);
    p.meter = tint;
    p.hold = dark ? tint.lighter(140) : tint.darker(140);
    p.clip = QColor(230, 30, 30);
    p.marker = dark ? QColor(255, 210, 60) : QColor(200, 110, 0);
    p.position = dark ? QColor(255, 255, 255) : QColor(0, 0, 0);
    p.track = dark ? QColor(255, 255, 255, 45) : QColor(0, 0, 0, 45);
    return p;
}
