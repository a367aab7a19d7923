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
