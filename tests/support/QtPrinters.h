// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// Readable failure messages for Qt values in GoogleTest assertions.
#pragma once

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <ostream>

// When an assertion fails, GoogleTest prints each operand through the PrintTo overload for its
// type. Text is quoted and converted to UTF-8 by toStdString.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray &b, std::ostream *os) { *os << '"' << b.toStdString() << '"'; }
// Items are joined with quote-comma-quote and then wrapped, so {"a","b"} prints as ["a", "b"]. An
// empty list prints as [""].
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '[' << l.join(QStringLiteral("\", \"")).prepend('"').append('"').toStdString() << ']';
}
inline void PrintTo(const QPoint &p, std::ostream *os) { *os << '(' << p.x() << ", " << p.y() << ')'; }
// A 640 by 480 size prints as 640x480.
inline void PrintTo(const QSize &s, std::ostream *os) { *os << s.width() << 'x' << s.height(); }
// Prints x;y;width;height, so a rectangle at 10,20 sized 300 by 200 prints as 10;20;300;200.
inline void PrintTo(const QRect &r, std::ostream *os)
{
    *os << r.x() << ';' << r.y() << ';' << r.width() << ';' << r.height();
}
