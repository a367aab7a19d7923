// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "converter/PlainText.h"

namespace {
// Counts the characters below 0x20 and those from 0x7f to 0x9f as controls. This takes in DEL, and
// also 0x9b, which WithoutTerminalCodes treats as a sequence start.
bool isControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7f && c <= 0x9f);
}

QString visible(char16_t c)
{
    switch (c) {
    case u'\n': return QStringLiteral("\\n");
    case u'\r': return QStringLiteral("\\r");
    case u'\t': return QStringLiteral("\\t");
    // Any other control becomes two lower-case hex digits: 0x1b gives \x1b and 0x7f gives \x7f.
    // Every control lies below 0x100, so the field never grows past two digits.
    default: return QStringLiteral("\\x%1").arg(int(c), 2, 16, QLatin1Char('0'));
    }
}

// Lets WithVisibleControls and QuotedIfNeeded return their input as it is when nothing needs
// escaping.
bool hasControl(const QString &text)
{
    for (const QChar c : text) {
        if (isControl(c.unicode()))
            return true;
    }
    return false;
}
} // namespace

QString WithoutTerminalCodes(const QString &text)
{
    constexpr char16_t esc = 0x1b;
    QString result;
    result.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const char16_t c = text.at(i).unicode();
        if (c != esc && c != 0x9b) {
            result += text.at(i++);
            continue;
        }
        // A lone 0x9b opens a CSI sequence just as ESC [ does.
        const bool csi = c == 0x9b || (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('['));
        const bool osc = c == esc && i + 1 < text.size() && text.at(i + 1) == QLatin1Char(']');
        // Skips the introducer: one character for 0x9b, two for ESC and whatever follows it. A
        // two-character ESC sequence is therefore gone after this step alone, and an ESC as the
        // last character ends the loop.
        i += c == 0x9b ? 1 : 2;
        if (csi) {
            // Parameters and intermediates, then one final character from @ to ~.
            while (i < text.size() && (text.at(i).unicode() < 0x40 || text.at(i).unicode() > 0x7e))
                ++i;
            // Steps over the final character. For "\x1b[31mred", i goes 2, 3, 4 to the m, then 5,
            // and "red" is kept. Text that ends inside a sequence leaves i past the end, which
            // ends the loop.
            ++i;
        } else if (osc) {
            while (i < text.size() && text.at(i).unicode() != 0x07 && text.at(i).unicode() != esc)
                ++i;
            // BEL ends the sequence as one character; ESC ends it as two, itself and the character
            // after it.
            i += (i < text.size() && text.at(i).unicode() == esc) ? 2 : 1;
        }
    }
    return result;
}

QString WithVisibleControls(const QString &text)
{
    if (!hasControl(text))
        return text;
    QString result;
    for (const QChar c : text)
        result += isControl(c.unicode()) ? visible(c.unicode()) : QString(c);
    return result;
}

QString QuotedIfNeeded(const QString &path)
{
    // A path that begins with a quote is quoted as well, so a reader can tell it from a path
    // quoted here: "a gives "\"a".
    if (!hasControl(path) && !path.startsWith(QLatin1Char('"')))
        return path;
    QString result = QStringLiteral("\"");
    for (const QChar c : path) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"'))
            result += QLatin1Char('\\') + QString(c);
        else if (isControl(c.unicode()))
            result += visible(c.unicode());
        else
            result += c;
    }
    return result + QLatin1Char('"');
}
