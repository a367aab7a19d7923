// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "converter/NamePool.h"

QString TakePoolName(NamePool *pool, bool use)
{
    if (!use || !pool || pool->lineCount() < 1)
        return QString();
    const QString name = pool->line(0);
    if (name.isEmpty())
        return QString();
    pool->removeFirstLine();
    return name;
}

QStringList PeekPoolNames(const NamePool *pool, bool use, int count)
{
    QStringList names;
    const int lines = use && pool ? pool->lineCount() : 0;
    for (int k = 0; k < count; ++k) {
        // An empty line at the top blocks the pool for every later call too.
        const QString name = k < lines && (k == 0 || !names.last().isEmpty()) ? pool->line(k) : QString();
        names << name;
    }
    return names;
}
