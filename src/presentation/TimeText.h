// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QString>

/// "hh:mm:ss.zzz" for a count of milliseconds; hours take as many digits as they need
/// (2147483647 ms gives 596:31:23.647).
QString MillisecondsToTimeText(qint32 milliseconds);
/// The plain count when useMilliseconds is on, otherwise the time text.
QString TimeLabelText(qint32 milliseconds, bool useMilliseconds);
/// What a time label shows when it is reset to zero.
inline QString ZeroTimeText(bool useMilliseconds)
{
    return useMilliseconds ? QStringLiteral("0") : QStringLiteral("00:00:00.000");
}
