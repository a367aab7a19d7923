// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "presentation/TimeText.h"

// Each division takes off one unit and passes the remainder on. For example, 3723004 ms gives 1
// hour with 123004 left, then 2 minutes with 3004 left, then 3 seconds and 4 ms, so the text is
// "01:02:03.004".
QString MillisecondsToTimeText(qint32 milliseconds)
{
    const qint32 hours = milliseconds / 3600000;
    qint32 rest = milliseconds % 3600000;
    const qint32 minutes = rest / 60000;
    rest %= 60000;
    const qint32 seconds = rest / 1000;
    const qint32 millis = rest % 1000;
    return QStringLiteral("%1:%2:%3.%4")
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'))
        .arg(millis, 3, 10, QLatin1Char('0'));
}

QString TimeLabelText(qint32 milliseconds, bool useMilliseconds)
{
    // The plain count has no padding and no separators, unlike the time text.
    return useMilliseconds ? QString::number(milliseconds) : MillisecondsToTimeText(milliseconds);
}
