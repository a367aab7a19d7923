// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "converter/RunProgress.h"

#include <algorithm>

// Starts the clock and resets every count. Negative sizes become 0, so a file that could not be
// read adds nothing to the total.
void RunClock::begin(const QList<qint64> &sizes)
{
    m_clock.start();
    m_sizes = sizes;
    m_totalBytes = 0;
    for (qint64 &size : m_sizes) {
        size = std::max<qint64>(size, 0);
        m_totalBytes += size;
    }
    m_doneBytes = 0;
    m_started = 0;
    m_finished = 0;
}

void RunClock::fileStarted(int position)
{
    // Keeps the highest position reported, so a later report of an earlier position leaves it as
    // it is.
    m_started = std::max(m_started, position);
}

void RunClock::fileFinished(int index)
{
    ++m_finished;
    // An index outside the sizes adds 0 bytes through QList::value: the file counts as over but
    // weighs nothing.
    m_doneBytes += m_sizes.value(index);
}

RunProgress RunClock::progress() const
{
    RunProgress p;
    p.total = int(m_sizes.size());
    p.started = m_started;
    p.finished = m_finished;
    p.elapsedMs = m_clock.isValid() ? m_clock.elapsed() : 0;
    p.remainingMs = Remaining(p.elapsedMs, m_doneBytes, m_totalBytes, m_finished, p.total);
    return p;
}

qint64 RunClock::Remaining(qint64 elapsedMs, qint64 doneBytes, qint64 totalBytes, int done, int total)
{
    // Example: 30000 ms for 1 MB of 4 MB gives 30000 * 3 / 1 = 90000. With no bytes done, 10000 ms
    // for 2 of 5 files goes by count: 10000 * 3 / 2 = 15000.
    if (done <= 0)
        return -1;
    if (done >= total)
        return 0;
    // Files of no size (missing ones) weigh nothing; a run of nothing but those goes by count.
    if (doneBytes > 0 && totalBytes > doneBytes)
        return qint64(double(elapsedMs) * double(totalBytes - doneBytes) / double(doneBytes));
    return elapsedMs * (total - done) / done;
}

QString ClockText(qint64 milliseconds)
{
    const qint64 seconds = std::max<qint64>(milliseconds, 0) / 1000;
    // Hours are not wrapped at 100: 360000000 ms shows as 100:00:00.
    return QString::asprintf("%02lld:%02lld:%02lld", seconds / 3600, (seconds / 60) % 60, seconds % 60);
}
