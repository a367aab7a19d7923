// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QString>

/// Deletes every file directly in folder (no subfolders, nothing below them, no name that
/// begins with "."). A file that cannot be deleted stays; nothing is reported.
void DeleteFilesInFolder(const QString &folder);
