// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

/// A recording's side file that a program which ended without saving it (a crash, a kill, a
/// power cut) left beside its document.
struct LeftRecording
{
    QString sideFile;     ///< the hidden file holding the sound
    QString documentFile; ///< the document it was recorded for
    qint64 frames = 0;    ///< whole frames in the file, whatever its header says
    int sampleRate = 0;
    qint64 bytes = 0;     ///< size of the side file

    /// The recorded length in milliseconds.
    qint64 lengthMs() const;
};

/// Finding and restoring the side files of recordings that were never saved. Nothing here
/// deletes a file except Discard(), and a file that a running program still holds (its lock)
/// is never touched. Runs in any thread.
namespace LeftRecordings {

/// The folders where side files are looked for: the project folder's date folders
/// ("yyyy-MM-dd") and the folders of the given documents (the recent-files list), each once.
QStringList SearchFolders(const QString &projectFolder, const QStringList &documents);

/// The side files in folders (not below them) that no running program holds and whose
/// header can be read, in the order of the folders and then of their names.
QList<LeftRecording> Find(const QStringList &folders);

/// Whether a running program holds the side file (it records into it or keeps it unsaved).
bool InUse(const QString &sideFile);

/// The document a side file name belongs to, or empty when the name is no side file's.
QString DocumentOf(const QString &sideFile);

/// Makes the header of the side file describe every whole frame the file holds (turning it
/// RF64 beyond 4 GB), drops a partial last frame, then moves it onto its document file; the
/// document is replaced only by a file that holds sound. False with a reason, the side file
/// kept, on failure.
bool Restore(const LeftRecording &left, QString *error);

/// The same repair alone, in place; the frames now described in frames.
bool Repair(const QString &sideFile, qint64 *frames, QString *error);

/// Deletes the side file; false with a reason when it is in use or cannot be deleted.
bool Discard(const LeftRecording &left, QString *error);

} // namespace LeftRecordings
