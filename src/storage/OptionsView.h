// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QString>

/// The options as the rest of the program reads them. The options window's controls are the
/// running configuration and implement this view; a window or a core object that needs an
/// option asks here and never reaches into the options window.
class OptionsView
{
public:
    virtual ~OptionsView() = default;

    virtual QString projectDir() const = 0;      ///< "ProjectDir", as typed
    virtual QString autoSuffix() const = 0;      ///< prefix of automatic names
    virtual bool autoClose() const = 0;          ///< close files automatically with Record next
    virtual bool autoMP3() const = 0;            ///< MP3s with Record next
    virtual bool useMilliseconds() const = 0;    ///< times as plain milliseconds
    virtual QString displayTheme() const = 0;    ///< the theme box's text
    virtual bool recordLimit() const = 0;        ///< "Limit recording to" is on
    virtual QString recordTime() const = 0;      ///< the limit's seconds, as typed
    virtual bool autoNext() const = 0;
    virtual bool useFilePool() const = 0;
    virtual QString mp3Bitrate() const = 0;      ///< kbit/s, as typed
    virtual bool autoPlayback() const = 0;       ///< always loop playback
    virtual bool deleteTempFiles() const = 0;
    virtual QString id3Artist() const = 0;
    virtual QString id3Album() const = 0;
    virtual QString id3Year() const = 0;
    virtual bool launchConverter() const = 0;
};
