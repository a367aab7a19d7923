// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QString>
#include <QStringList>

/// The filename pool as its consumers see it: lines read by index, names taken from the top.
/// The window's memo implements it; the core only reads and takes.
class NamePool
{
public:
    virtual ~NamePool() = default;
    virtual int lineCount() const = 0;
    virtual QString line(int k) const = 0;
    virtual void removeFirstLine() = 0;
};

/// Takes the next name from the pool: when use is set, the pool is not empty and line 0 is not
/// empty, returns line 0 and deletes it; otherwise returns an empty text and changes nothing
/// (an empty first line blocks the pool).
QString TakePoolName(NamePool *pool, bool use);

/// The names count calls of TakePoolName would return, in turn, without taking any: line k for
/// the k-th call while lines 0 to k are all there and not empty, then empty texts.
QStringList PeekPoolNames(const NamePool *pool, bool use, int count);

/// A pool held in a list of lines, for callers without the pool window.
class ListNamePool : public NamePool
{
public:
    explicit ListNamePool(QStringList lines = {}) : m_lines(std::move(lines)) {}
    int lineCount() const override { return int(m_lines.size()); }
    QString line(int k) const override { return m_lines.value(k); }
    void removeFirstLine() override
    {
        if (!m_lines.isEmpty())
            m_lines.removeFirst();
    }
    const QStringList &lines() const { return m_lines; }

private:
    QStringList m_lines;
};
