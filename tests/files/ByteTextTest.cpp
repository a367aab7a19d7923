// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "files/ByteText.h"

#include "QtPrinters.h"
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {
// Valid UTF-8 decodes as usual; every other byte keeps its value through a round trip.
TEST(ByteText, RoundTripTable)
{
    // Each byte outside valid UTF-8 becomes the lone surrogate 0xDC00 plus its value, so 0xFC
    // turns into U+DCFC; overlong forms, encoded surrogates, code points past U+10FFFF and cut
    // sequences are all invalid, byte by byte.
    const struct { const char *name; QByteArray bytes; QString text; bool valid; } cases[] = {
        {"ascii", "plain/path.wav", "plain/path.wav", true},
        {"utf-8", "M\xC3\xBCller \xE6\x9D\xB1 \xF0\x9F\x8E\xB5", QString::fromUtf8("Müller 東 🎵"), true},
        {"replacement char itself", "\xEF\xBF\xBD", QString(QChar::ReplacementCharacter), true},
        {"latin-1", "M\xFCller", QString("M") + QChar(0xDCFC) + "ller", false},
        {"overlong slash", "\xC0\xAF", QString(QChar(0xDCC0)) + QChar(0xDCAF), false},
        {"encoded surrogate", "\xED\xA0\x80", QString(QChar(0xDCED)) + QChar(0xDCA0) + QChar(0xDC80), false},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", QString(QChar(0xDCF4)) + QChar(0xDC90) + QChar(0xDC80) + QChar(0xDC80), false},
        {"cut sequence", "a\xE2\x82", QString("a") + QChar(0xDCE2) + QChar(0xDC82), false},
    };
    // Each case is checked both ways, so decoding must give exactly the listed text and encoding
    // that text must give back the original bytes.
    for (const auto &c : cases) {
        EXPECT_EQ(TextFromBytes(c.bytes), c.text) << c.name;
        EXPECT_EQ(BytesFromText(c.text), c.bytes) << c.name;
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.name;
    }
}

// Any bytes at all come back from their text.
TEST(ByteText, RandomBytesRoundTrip)
{
    // A fixed seed makes every run draw the same bytes, so a failure can be repeated.
    QRandomGenerator random(15);
    for (int i = 0; i < 2000; ++i) {
        // Lengths run from 0 to 39, so empty arrays are drawn too.
        QByteArray bytes(int(random.bounded(40)), Qt::Uninitialized);
        for (char &b : bytes)
            b = char(random.bounded(256));
        // Only the round trip is checked here; the text in between may hold any mix of decoded
        // characters and surrogates.
        EXPECT_EQ(BytesFromText(TextFromBytes(bytes)), bytes);
    }
}
}
