// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QString>
#include <QStringList>

/// The files last opened or saved, newest first, as the "Recent" submenu lists them and the
/// settings keep them. A path is an item's identity, compared exactly (letter case and doubled
/// separators included). While deactivated the list stays as it is. Lives in the
/// user-interface thread.
class RecentFileList
{
public:
    /// The most items the list holds.
    static constexpr int MaxItems = 20;

    /// Puts path into the list: first (atTop) or last. An item of the same path goes first; a
    /// new item in a full list pushes the last one out. Nothing while deactivated, and nothing
    /// for an empty path.
    void Add(const QString &path, bool atTop);
    /// Empties the list.
    void Clear();
    /// Restores the stored paths in their order, after the items already there.
    void Load(const QStringList &stored);

    const QStringList &paths() const { return m_paths; }
    bool deactivated() const { return m_deactivated; }
    void setDeactivated(bool deactivated) { m_deactivated = deactivated; }

    /// A menu caption for path: its file name, with "&" doubled so the menu shows it as typed.
    static QString Caption(const QString &path);

private:
    QStringList m_paths;
    bool m_deactivated = false;
};
