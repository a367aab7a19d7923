// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QString>
#include <QStringList>

/// The types the converter converts from, upper-case without the dot: every type of the open
/// dialog's list but CD tracks, which are no files of sound.
QStringList ConverterSourceTypes();

/// Whether path's extension is one of ConverterSourceTypes(), in any letter case.
bool IsConverterSource(const QString &path);

/// The files under folder, its subfolders included, whose types the converter converts: in
/// each folder its files by name (byte order), then its subfolders by name. Links to files
/// count; links to folders are not followed, so a link back up cannot make the walk endless;
/// hidden files and folders are left out.
/// At most limit files are returned.
QStringList SourceFilesIn(const QString &folder, int limit = 100000);
