// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QString>

#include <functional>

/// How Save writes a document, by the types of the file that holds its sound now and of the
/// file it is to be saved as.
enum class SavePath {
    Copy,    ///< an MP3 saved as MP3: the file is copied byte for byte
    WavSave, ///< a WAV saved as WAV by its open device (a recording included)
    Export   ///< any other pair: converted by the external tools
};

/// The rules of opening, importing and saving documents that need no window: which files open
/// as they are, where an import goes, which dropped files count, which save path applies and
/// how the save dialog's type changes a name. Types are told by extension, without regard to
/// letter case; paths are compared exactly.
namespace DocumentFiles {

/// The save path for a document whose sound is in workingFile and which is saved as
/// documentFile; deviceOpen is whether its media device is open.
SavePath SavePathFor(const QString &workingFile, const QString &documentFile, bool deviceOpen);

/// WAV, MP3 and CD audio open as they are; every other type is imported to WAV first.
bool OpensDirectly(const QString &path);

/// The WAV an import of source writes: tempFolder (ending in "/") + the source's name without
/// extension + ".wav". When that name is inUse (the sound of an open document), the first of
/// name_2.wav, name_3.wav, … that is not, so that an import never replaces the sound of an
/// open document under it.
QString ImportTarget(const QString &tempFolder, const QString &source,
                     const std::function<bool(const QString &)> &inUse);

/// Whether a file dropped on the main window opens: its extension, upper-cased with its dot,
/// occurs anywhere in the converter's type list (a plain substring test, so ".MP" passes). A
/// name without extension does not.
bool DropAccepted(const QString &path);

/// The pattern ("*.MP3") of entry index of the save dialog's filter, counted from 0; empty
/// for an index out of range.
QString SaveFilterPattern(int index);

/// The file name the save dialog's name box shows after the type of pattern ("*.MP3") was
/// chosen: the file part of name with its extension changed to the pattern's, in lower case
/// ("take1.wav" and "*.OGG" give "take1.ogg"; a name without extension gets one).
QString NameForSaveType(const QString &name, const QString &pattern);

/// path with every doubled "/" made single.
QString SingleSeparators(QString path);

/// The export's bitrate (kbit/s): text as a decimal integer, 192 when it is none.
int ExportBitrate(const QString &text);

} // namespace DocumentFiles
