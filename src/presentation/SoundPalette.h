// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QColor>

class QImage;

/// The colours in which a document draws its level meter and waveform, taken from the theme's
/// pictures: the tint of its Play button, made to stand out against its background picture.
struct SoundPalette
{
    QColor wave;     ///< the waveform
    QColor meter;    ///< the meter's bars
    QColor hold;     ///< the meter's peak hold
    QColor clip;     ///< the meter's clipping sign
    QColor marker;   ///< start and end markers on the waveform
    QColor position; ///< the play position on the waveform
    QColor track;    ///< the meter's empty part

    /// background: the theme's main picture; accent: its Play button. Either may be empty.
    static SoundPalette FromTheme(const QImage &background, const QImage &accent);
    /// Whether the background picture is dark, judged by its mean lightness; false when empty.
    static bool IsDark(const QImage &background);
};
