// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "audio/RecentFileList.h"

#include "files/TypeLists.h"

void RecentFileList::Add(const QString &path, bool atTop)
{
    if (m_deactivated || path.isEmpty())
        return;
    // An item already in the list is removed first, so a path appears once and a full list does
    // not lose its last item; re-adding a listed path in a full list keeps 20 items.
    const qsizetype existing = m_paths.indexOf(path);
    if (existing >= 0)
        m_paths.removeAt(existing);
    else if (m_paths.size() >= MaxItems)
        m_paths.removeLast();
    if (atTop)
        m_paths.prepend(path);
    else
        m_paths.append(path);
}

void RecentFileList::Clear()
{
    m_paths.clear();
}

void RecentFileList::Load(const QStringList &stored)
{
    // Each stored path goes through Add(), so duplicates collapse and nothing is restored while
    // deactivated; 25 stored paths in an empty list keep the first 19 and the 25th.
    for (const QString &path : stored)
        Add(path, false);
}

QString RecentFileList::Caption(const QString &path)
{
    QString caption = FileNameOf(path);
    caption.replace(QLatin1Char('&'), QLatin1String("&&"));
    return caption;
}
