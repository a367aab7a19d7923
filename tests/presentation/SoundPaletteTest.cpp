// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "presentation/SoundPalette.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {
QImage Filled(const QColor &colour)
{
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// The meter and the waveform take the Play button's hue, light on a dark background and dark
// on a light one; without pictures they still get colours that differ from each other.
TEST(SoundPalette, FollowsTheThemesPictures)
{
    const QImage green = Filled(QColor(20, 180, 40));
    const SoundPalette night = SoundPalette::FromTheme(Filled(QColor(10, 10, 30)), green);
    const SoundPalette day = SoundPalette::FromTheme(Filled(QColor(235, 235, 240)), green);
    EXPECT_TRUE(SoundPalette::IsDark(Filled(QColor(10, 10, 30))));
    EXPECT_FALSE(SoundPalette::IsDark(Filled(QColor(235, 235, 240))));
    EXPECT_NEAR(night.wave.hslHue(), QColor(20, 180, 40).hslHue(), 3);
    EXPECT_NEAR(day.wave.hslHue(), QColor(20, 180, 40).hslHue(), 3);
    EXPECT_GT(night.wave.lightness(), day.wave.lightness());
    EXPECT_NE(night.position, day.position);

    const SoundPalette none = SoundPalette::FromTheme(QImage(), QImage());
    EXPECT_TRUE(none.wave.isValid());
    EXPECT_NE(none.meter, none.clip);
    EXPECT_NE(none.meter, none.track);
}
} // namespace
