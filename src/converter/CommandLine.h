// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QString>
#include <QStringList>

/// True when the program was started as the command-line converter ("--convert" first).
bool IsConvertCommand(int argc, char **argv);

/// Runs the command-line converter without a display: arguments are those after "--convert",
/// programFolder the folder of the executable (its bin/ holds the tools; the storage folder's
/// temporary folder is used as by the window). Prints "OK <source> -> <target>" or
/// "FAILED <source>: <reason>" per file and a summary to standard output, progress to
/// standard error when it is a terminal. Returns 0 when every file converted, 1 when any
/// failed, 2 for a usage error.
int RunConvertCommand(const QStringList &arguments, const QString &programFolder);
