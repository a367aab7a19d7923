// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QString>
#include <QStringList>

class NamePool;

/// The items of the converter's target-format list: "<MP3-WAV>", "<OGG-WAV>", then every type
/// of ConverterTypeList without its "*." ("WAV", "MP3", ... "OPUS"), 21 in all.
QStringList TargetFormatItems();

/// The index of item in TargetFormatItems(), letter case ignored; -1 when there is none.
int TargetFormatIndex(const QString &item);

/// The extension, with its dot and in lower case, that a source gets under a format item:
/// "<MP3-WAV>" turns ".mp3" sources into ".wav" and all others into ".mp3", "<OGG-WAV>" the same
/// with ".ogg", any other item gives "." and the item in lower case. sourceName is a file name
/// or path; its extension is compared without regard to case.
QString TargetExtension(const QString &formatItem, const QString &sourceName);

/// The name a source's folder gives the placeholder "%f": the last folder of path. A file in
/// the root folder ("/a.wav") gives an empty text, as the root has no name.
QString FolderNameOf(const QString &path);

/// The digits field read as a decimal integer, 2 when it is not one.
int DigitsFromText(const QString &text);
/// A bitrate field read as a decimal integer (kbit/s), 192 when it is not one.
int BitrateFromText(const QString &text);

/// The name (without extension) row k (from 0) gets from a non-empty pattern: "%c" becomes the
/// counter k + 1 padded with "0" to digits, then "%n" the source's name without extension, then
/// "%f" FolderNameOf(source), each replaced in one pass. A pattern with none of the three gets
/// k + 1 appended, unpadded.
QString PatternName(const QString &pattern, int digits, int k, const QString &sourcePath);

/// Inputs of the result names of a list of sources.
struct TargetNamingInput
{
    QString pattern;          ///< the name pattern; empty for none
    int digits = 2;           ///< counter width
    bool usePool = false;     ///< take names from the pool when there is no pattern
    QString formatItem = QStringLiteral("<MP3-WAV>");
};

/// The result name (name and extension, no folder) of every source in list order, as the
/// converter's list shows them. The pool is read (line k for row k), never changed; it may be
/// null.
QStringList TargetNames(const QStringList &sourcePaths, const TargetNamingInput &input,
                        const NamePool *pool);
