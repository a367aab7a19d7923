// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// Fixtures of the converter tests: generated sound files, a bin folder of real tools in which
// single tools can be replaced by test doubles, and a look at results through ffprobe.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>


#include "QtPrinters.h"

/// Writes a 44100 Hz, 16-bit stereo WAV file of a 440 Hz tone, ms milliseconds long.
bool WriteToneWav(const QString &path, int ms = 300);

/// Makes a sound file of the type of path's extension (wav, mp3, ogg, flac) from a tone, with
/// the real tools; false when a tool failed.
bool MakeSoundFile(const QString &path, int ms = 300);

/// What ffprobe sees in a file.
struct ProbeResult
{
    bool ok = false;               ///< ffprobe read the file
    QString formatName;            ///< the container, such as "mp3" or "ogg"
    double duration = 0;           ///< seconds
    QMap<QString, QString> tags;   ///< format and stream tags, keys in lower case
};
ProbeResult ProbeFile(const QString &path);

/// A bin folder with the real lame, ffmpeg, ffprobe, oggenc and oggdec, in which a tool can be taken
/// out or replaced by one of the test doubles in tests/data/tool-doubles.
class ToolFolder
{
public:
    ToolFolder();
    QString path() const { return m_dir.path() + QLatin1Char('/'); }
    /// Puts the named double ("hangs.sh", ...) in place of the tool ("lame", ...).
    void replace(const QString &tool, const QString &doubleScript);
    void remove(const QString &tool);
    /// Puts the real tool back.
    void restore(const QString &tool);

private:
    QTemporaryDir m_dir;
};

/// The path of a test double script.
QString DoubleScript(const QString &name);
