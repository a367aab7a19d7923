// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

class QWidget;

/// Names the application for the platform: the window manager's class "Wavorin". No display
/// name is set, since the toolkit would append it to every window's title. Called once, right
/// after the application object is made.
void NameTheApplication();

/// Keeps a window whose title is empty without a title on the display: the toolkit would show
/// the application's name there instead, and that name cannot be empty.
void KeepEmptyTitle(QWidget *window);
