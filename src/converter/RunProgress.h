// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QString>

/// How far a batch has come: what the status window and the command line show.
struct RunProgress
{
    int total = 0;          ///< files in the run
    int started = 0;        ///< files begun, the latest one's position counted from 1
    int finished = 0;       ///< files over, converted or not
    qint64 elapsedMs = 0;   ///< since the run began
    qint64 remainingMs = -1; ///< the time left, estimated; -1 while nothing is known yet
};

/// The clock of one run and its estimate of the time left. Files are weighed by their size,
/// since a converter's time grows with the length of the sound: the time left is the time
/// so far scaled by the bytes still to do over the bytes done. Until a file is over nothing
/// is known.
class RunClock
{
public:
    /// A run of files of these sizes (bytes; a file that cannot be read counts as 0) begins.
    void begin(const QList<qint64> &sizes);
    void fileStarted(int position);
    /// File index (counted from 0) is over.
    void fileFinished(int index);
    RunProgress progress() const;
    /// The estimate for a run that took elapsedMs for doneBytes of totalBytes, over done of
    /// total files; -1 while done is 0.
    static qint64 Remaining(qint64 elapsedMs, qint64 doneBytes, qint64 totalBytes, int done, int total);

private:
    QElapsedTimer m_clock;
    QList<qint64> m_sizes;
    qint64 m_totalBytes = 0;
    qint64 m_doneBytes = 0;
    int m_started = 0;
    int m_finished = 0;
};

/// milliseconds as whole "%02d:%02d:%02d" (hours, minutes, seconds); 3725000 gives 01:02:05.
QString ClockText(qint64 milliseconds);
