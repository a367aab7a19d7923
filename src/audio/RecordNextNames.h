// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QString>

#include <functional>

/// Whether name can be the name of one file in a folder here: not empty, no "/" and no NUL
/// character, not "." or "..", and at most 255 bytes in the file system's encoding.
bool FitsFileName(const QString &name);

/// The file the next recording of a series goes to.
struct NextRecordingName
{
    QString file;
    /// The pool's line could not be a file name: file is the automatic name instead.
    bool poolLineUnusable = false;
};

/// Names the next recording of a series. automatic is its automatic name, already free;
/// poolLine the line taken from the filename pool, empty when none was taken. A pool line gives
/// the automatic name's folder, the line and ".wav", with "_2", "_3", … before the extension
/// while taken() says that name is in use, so that a name given twice, or one of a file that is
/// already there, never makes one recording overwrite another.
NextRecordingName NameNextRecording(const QString &automatic, const QString &poolLine,
                                    const std::function<bool(const QString &)> &taken);
