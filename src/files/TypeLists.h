// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QString>
#include <QStringList>

/// The types the converter produces and a document can be saved as, each pattern ended by ";".
inline const QString ConverterTypeList = QStringLiteral(
    "*.WAV;*.MP3;*.OGG;*.AAC;*.AIF;*.ASF;*.AST;*.AU;*.FLAC;*.FLV;*.M4A;*.MP2;*.MP4;*.MPG;*.RA;*.SF;"
    "*.VOC;*.WMA;*.OPUS;");
/// The types the open dialog offers.
inline const QString OpenTypeList = QStringLiteral(
    "*.WAV;*.MP3;*.OGG;*.3GP;*.AAC;*.AIF;*.AMR;*.ASF;*.AST;*.AU;*.CDA;*.FLAC;*.FLV;*.M4A;*.MP2;"
    "*.MP4;*.MPG;*.RA;*.SF;*.VOC;*.WMA;*.OPUS;");

/// Entry 0 is the whole text, then every piece ended by ";" in order; a piece after the last
/// ";" is dropped.
void SplitTypeList(QStringList &list, const QString &text);

/// The MP3 bitrates (kbit/s) the bitrate boxes offer, lowest first.
QStringList BitrateItems();

/// "Name|patterns|" filter text of the open dialog, its all-types entry named allTypesName.
QString BuildOpenFilter(const QString &allTypesName);
/// Filter text of a document's save dialog: one entry per converter type, WAV first.
QString BuildSaveFilter();
/// Turns "Name|pattern|Name|pattern|" text into the toolkit's file-dialog filters, one per entry.
QStringList FilterTextToNameFilters(const QString &filterText);

/// The file name of path (after the last "/") without its extension (from its last dot on).
QString NameWithoutExtension(const QString &path);
/// path with the extension of its file name cut off.
QString PathWithoutExtension(const QString &path);
/// The extension of a path's file name with its dot ("" when the name has no dot).
QString ExtensionOf(const QString &path);
/// The file name of path without its folder.
QString FileNameOf(const QString &path);
/// The folder of path with its trailing "/", or empty when path has none.
QString FolderOf(const QString &path);
