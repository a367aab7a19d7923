// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "files/ByteText.h"

namespace {
// An undecodable byte b becomes U+DC00 + b. ASCII bytes always decode, so only bytes 0x80 to 0xFF
// are escaped, giving U+DC80 to U+DCFF; for example, 0xE9 becomes U+DCE9.
constexpr char16_t kEscapeBase = 0xDC00;

bool isContinuation(uchar b)
{
    return (b & 0xC0) == 0x80;
}

// Length of the valid UTF-8 sequence at data[i], or 0 when the byte there does not start one.
int sequenceAt(const uchar *data, qsizetype size, qsizetype i, char32_t &codePoint)
{
    const uchar b0 = data[i];
    const qsizetype left = size - i;
    if (b0 < 0x80) {
        codePoint = b0;
        return 1;
    }
    // Lead bytes 0xC0 and 0xC1 are left out because they could only form overlong encodings of
    // ASCII.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        if (left < 2 || !isContinuation(data[i + 1]))
            return 0;
        codePoint = char32_t(b0 & 0x1F) << 6 | (data[i + 1] & 0x3F);
        return 2;
    }
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        if (left < 3 || !isContinuation(data[i + 1]) || !isContinuation(data[i + 2]))
            return 0;
        const uchar b1 = data[i + 1];
        // After 0xE0, a second byte below 0xA0 would encode a value under U+0800. After 0xED, a
        // second byte from 0xA0 up gives U+D800 to U+DFFF.
        if ((b0 == 0xE0 && b1 < 0xA0) || (b0 == 0xED && b1 >= 0xA0))
            return 0; // overlong, or a surrogate
        codePoint = char32_t(b0 & 0x0F) << 12 | char32_t(b1 & 0x3F) << 6 | (data[i + 2] & 0x3F);
        return 3;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        if (left < 4 || !isContinuation(data[i + 1]) || !isContinuation(data[i + 2])
            || !isContinuation(data[i + 3]))
            return 0;
        const uchar b1 = data[i + 1];
        // After 0xF0, a second byte below 0x90 would encode a value under U+10000. After 0xF4, a
        // second byte from 0x90 up goes past U+10FFFF.
        if ((b0 == 0xF0 && b1 < 0x90) || (b0 == 0xF4 && b1 >= 0x90))
            return 0; // overlong, or beyond U+10FFFF
        codePoint = char32_t(b0 & 0x07) << 18 | char32_t(b1 & 0x3F) << 12
                    | char32_t(data[i + 2] & 0x3F) << 6 | (data[i + 3] & 0x3F);
        return 4;
    }
    return 0;
}

void appendUtf8(QByteArray &out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}
} // namespace

QString TextFromBytes(QByteArrayView bytes)
{
    const auto *data = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype size = bytes.size();
    QString text;
    // This is an upper bound: each byte adds at most one UTF-16 unit, and a four-byte sequence
    // adds two.
    text.reserve(size);
    for (qsizetype i = 0; i < size;) {
        char32_t c = 0;
        const int n = sequenceAt(data, size, i, c);
        // Only the one byte is escaped, and decoding resumes at the next byte. So a valid sequence
        // right after a stray lead byte still decodes as text.
        if (n == 0) {
            text += QChar(char16_t(kEscapeBase + data[i]));
            ++i;
            continue;
        }
        // Values above the BMP take a surrogate pair; for example, U+1F600 becomes D83D DE00.
        if (c >= 0x10000) {
            text += QChar(QChar::highSurrogate(c));
            text += QChar(QChar::lowSurrogate(c));
        } else {
            text += QChar(char16_t(c));
        }
        i += n;
    }
    return text;
}

bool IsValidUtf8(QByteArrayView bytes)
{
    const auto *data = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        char32_t c = 0;
        const int n = sequenceAt(data, size, i, c);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

QByteArray BytesFromText(QStringView text)
{
    QByteArray out;
    // This is a lower bound: every UTF-16 unit yields at least one byte.
    out.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80) {
            out += char(u);
        } else if (QChar::isHighSurrogate(u) && i + 1 < size && QChar::isLowSurrogate(text[i + 1].unicode())) {
            appendUtf8(out, QChar::surrogateToUcs4(u, text[i + 1].unicode()));
            ++i;
        } else if (u >= kEscapeBase + 0x80 && u <= kEscapeBase + 0xFF) {
            out += char(u - kEscapeBase);
        } else if (QChar::isSurrogate(u)) {
            // U+FFFD is written as EF BF BD.
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}
