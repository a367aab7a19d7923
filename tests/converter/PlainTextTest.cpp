// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "converter/PlainText.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

// Terminal sequences go whole (colours, titles, cursor moves), the rest stays.
TEST(PlainText, TerminalCodesGo)
{
    struct Case { QString in, out; };
    const QList<Case> cases = {
        {"plain text", "plain text"},
        {"\x1b[1;31merror:\x1b[0m bad", "error: bad"},
        {"\x1b]0;window title\x07" "after", "after"},
        {"\x1b]2;title\x1b\\after", "after"},
        {"a\x1b" "7b", "ab"},
        {QString(QChar(0x9b)) + "2Jcleared", "cleared"},
        {"cut off \x1b[", "cut off "},
        {"Grüße \x1b[Kü", "Grüße ü"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WithoutTerminalCodes(c.in), c.out) << c.in.toStdString();
}

// Control characters become visible escapes; quoting happens only where a name needs it.
TEST(PlainText, ControlsMadeVisible)
{
    EXPECT_EQ(WithVisibleControls("a\nb\rc\td\x1b" "e\x7f"), "a\\nb\\rc\\td\\x1be\\x7f");
    EXPECT_EQ(WithVisibleControls(QString("x") + QChar(0x85)), "x\\x85");
    EXPECT_EQ(WithVisibleControls("C:\\plain \"name\" ü.wav"), "C:\\plain \"name\" ü.wav");

    EXPECT_EQ(QuotedIfNeeded("/music/a \"b\" c.wav"), "/music/a \"b\" c.wav");
    EXPECT_EQ(QuotedIfNeeded("/music/two\nlines.wav"), "\"/music/two\\nlines.wav\"");
    EXPECT_EQ(QuotedIfNeeded("/m/a\\b\"\x1b.wav"), "\"/m/a\\\\b\\\"\\x1b.wav\"");
    // A name that begins with a quote is quoted, so that a quoted line is never ambiguous.
    EXPECT_EQ(QuotedIfNeeded("\"x\".wav"), "\"\\\"x\\\".wav\"");
}
