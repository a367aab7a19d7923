// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "playlist/PlayListRules.h"

#include "files/FileTools.h"
#include "files/TypeLists.h"

#include <algorithm>
#include <numeric>

namespace {
// Compares as the descending order asks: only A-Z are folded, every other character counts
// by its code.
int compareAsciiFolded(const QString &a, const QString &b)
{
    // Only the first min(size) characters are compared, and the first difference decides. For
    // example, "abc" against "ABD" stops at the third character, where 'c' is below 'd', giving
    // -1.
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a.at(i).unicode();
        char16_t y = b.at(i).unicode();
        if (x >= u'A' && x <= u'Z')
            x = char16_t(x + (u'a' - u'A'));
        if (y >= u'A' && y <= u'Z')
            y = char16_t(y + (u'a' - u'A'));
        if (x != y)
            return x < y ? -1 : 1;
    }
    // With an equal prefix the shorter text comes first: "ab" against "ABC" gives -1.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}
} // namespace

QString PlayListSizeText(qint64 bytes)
{
    // Integer division truncates: 1023 bytes give "0 KB" and 2047 give "1 KB". A negative size,
    // such as -1 for unknown, also gives "0 KB".
    return QString::number(bytes < 0 ? 0 : bytes / 1024) + QStringLiteral(" KB");
}

PlayListEntry PlayListEntryFor(const QString &path)
{
    return {FileNameOf(path), PlayListSizeText(FileSizeOf(path)), FileDateText(path), path};
}

bool IsPlayListDropType(const QString &path)
{
    const QString extension = ExtensionOf(path).toUpper();
    return extension == QLatin1String(".WAV") || extension == QLatin1String(".MP3");
}

int NextPlayListIndex(int current, int firstSelected)
{
    if (current == -1)
        return firstSelected >= 0 ? firstSelected : 0;
    return current + 1;
}

QString PlayListLabel(const QString &name, int index, int count)
{
    return QStringLiteral("%1 (%2/%3)").arg(name).arg(index + 1).arg(count);
}

int NextSortState(int state, int column)
{
    // State 3 means column 2 ascending. A click on column 2 gives -3, another click gives 3 again
    // since -3 differs from 3, and a click on column 0 gives 1.
    return state == column + 1 ? -(column + 1) : column + 1;
}

bool PlayListSortsBefore(const QString &a, const QString &b, bool ascending)
{
    if (ascending)
        return QString::localeAwareCompare(a, b) < 0;
    // Reversing the folded comparison puts "b" before "A", because 'b' compares greater than the
    // folded 'a'.
    return compareAsciiFolded(a, b) > 0;
}

std::vector<int> PlayListSortOrder(const QStringList &texts, bool ascending)
{
    std::vector<int> order(size_t(texts.size()));
    // The order starts as 0, 1, 2 and so on, and stable_sort keeps rows with equal texts in their
    // row order.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
        return PlayListSortsBefore(texts.at(x), texts.at(y), ascending);
    });
    return order;
}
