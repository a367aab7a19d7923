// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QString>

/// The player the playlist plays its entries through: a media device of its own, apart from
/// every document's. The playlist knows it only through this interface; the program hands it
/// one built on the media device of the audio documents' engine. Used from the user-interface
/// thread only.
class PlayListPlayer
{
public:
    virtual ~PlayListPlayer() = default;

    /// Opens a file (closing the one open before). False when it cannot be opened.
    virtual bool open(const QString &path) = 0;
    /// Starts playing the open file from its beginning; returns at once.
    virtual bool play() = 0;
    /// Whether the entry is still playing; false once it has ended or was stopped.
    virtual bool isPlaying() const = 0;
    /// Whether the player is open and stopped.
    virtual bool isStopped() const = 0;
    /// Position and length of the open file, in milliseconds.
    virtual qint64 position() const = 0;
    virtual qint64 length() const = 0;
    virtual bool stop() = 0;
    /// Closes the file; also fine when none is open.
    virtual bool close() = 0;
    /// Why the last command failed.
    virtual QString errorText() const = 0;
    /// Why the last playback ended by itself before its end; empty when it ran to its end.
    virtual QString failure() const = 0;
};
