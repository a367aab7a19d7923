// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

/// The four texts of a playlist row, column by column.
struct PlayListEntry
{
    QString name; ///< the file's name without folder
    QString size; ///< bytes / 1024 and " KB"; "0 KB" when the size cannot be read
    QString date; ///< last change as "yyyy-mm-dd hh:mm:ss"; empty when the file is missing
    QString path; ///< the full path, which is what is played
};

/// The row for a file, read from the file as it is now.
PlayListEntry PlayListEntryFor(const QString &path);
/// The size column's text for a size in bytes (-1: unknown, shown as 0 KB).
QString PlayListSizeText(qint64 bytes);

/// Whether a dropped file is taken: its extension, in any letter case, is ".wav" or ".mp3".
bool IsPlayListDropType(const QString &path);

/// The row the playlist starts next. current is the row started last, or -1 when the list
/// starts afresh; then the first selected row is taken (firstSelected, -1 when none is), or the
/// first row. A result that is not below the number of rows means the list is done.
int NextPlayListIndex(int current, int firstSelected);

/// "name (index + 1/count)", the file label while an entry plays.
QString PlayListLabel(const QString &name, int index, int count);

/// The sort state after a click on a column title. The state is +(column + 1) for ascending and
/// -(column + 1) for descending, 0 before the first sort: clicking the column that is sorted
/// ascending makes it descending, any other click sorts that column ascending.
int NextSortState(int state, int column);

/// Whether text a goes before text b. Ascending order follows the locale's collation;
/// descending order is the reverse of a comparison that ignores the case of ASCII letters only.
bool PlayListSortsBefore(const QString &a, const QString &b, bool ascending);

/// The order of rows sorted by their texts in one column: element i is the row that comes i-th.
/// Rows with equal texts keep their order.
std::vector<int> PlayListSortOrder(const QStringList &texts, bool ascending);
