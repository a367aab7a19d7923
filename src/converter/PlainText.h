// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QString>

/// Texts from outside the program (a tool's complaint, a file name) shown on one line of a
/// terminal, a list or a message. A crafted file name or a tool's colour codes must neither
/// break the line nor reach a terminal as a command.

/// Removes terminal control sequences: ESC [ ... final letter, ESC ] ... (ended by BEL or
/// ESC \), and two-character ESC sequences.
QString WithoutTerminalCodes(const QString &text);

/// Control characters (below U+0020, U+007F, U+0080 to U+009F) made visible: \n, \r, \t, and
/// \xHH for the others. Every other character stays as it is.
QString WithVisibleControls(const QString &text);

/// A path for a line of output: unchanged when it holds no control character and does not
/// begin with a double quote; otherwise in double quotes, with backslash, double quote and
/// the control characters escaped as WithVisibleControls does.
QString QuotedIfNeeded(const QString &path);
