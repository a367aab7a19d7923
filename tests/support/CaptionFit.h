// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QByteArray>
#include <QStringList>

class QWidget;

/// Every caption of a window that a user would not read whole: the text of a visible label,
/// push button, tool button, check box or group box title that is wider or taller than the room
/// its control gives it in the control's own font, a control that reaches outside the window or
/// its parent, and a captioned control that overlaps another control. One line per fault,
/// naming the control, its text and the sizes. mayBeCut names controls whose text is cut by
/// design (a file name that gives way to the times beside it).
QStringList CutCaptions(const QWidget *window, const QStringList &mayBeCut = {});

/// The languages the program ships, and the settings elements that start it with the default
/// font (empty) and with one 1.5 times its height.
const QList<QByteArray> &ShippedLanguages();
struct FontCase
{
    const char *name;
    QByteArray settings;
};
const QList<FontCase> &FontCases();
