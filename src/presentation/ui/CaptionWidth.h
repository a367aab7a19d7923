// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

class QPushButton;
class QSize;
class QWidget;

/// The width a push button needs to show its whole caption in its font: the text and the
/// style's margins around it, without the style's own least width, so that a designed width
/// stays as it is wherever the caption fits in it.
int CaptionWidth(const QPushButton *button);

/// The width a control needs for its caption: CaptionWidth for a push button, its size hint for
/// a label, a check box or anything else.
int CaptionWidth(const QWidget *control);

/// designed, or more where the control's caption needs more.
int AtLeastCaption(const QWidget *control, int designed);

/// Keeps a window with a layout at least at its designed smallest size, and at the smallest size
/// its layout needs for the captions in the language and font in use, following every change.
void KeepMinimumForCaptions(QWidget *window, const QSize &designed);
