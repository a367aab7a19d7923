// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QString>

/// The MP3 encodings that "Record next" leaves running in the background. Audio documents do
/// not run tools themselves: the shell hands the document commands an implementation (the
/// converter's list of pending conversions). Lives in the user-interface thread.
class BackgroundEncoder
{
public:
    virtual ~BackgroundEncoder() = default;

    /// Starts encoding the finished WAV to an MP3 beside it, without waiting: titled with the
    /// WAV's name, tagged with the values that are not empty, at bitrateText read as kbit/s
    /// (192 when it is not a number). The WAV goes once its MP3 is done. False, starting
    /// nothing, for a file that is not a ".wav": its MP3 name would be itself.
    virtual bool startMp3Encoding(const QString &wav, const QString &artist, const QString &album,
                                  const QString &year, const QString &bitrateText) = 0;
};
