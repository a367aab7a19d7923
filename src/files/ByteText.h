// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

/// Texts that live as bytes outside the program (settings values, file names) and are meant to
/// be UTF-8, but need not be: a folder named in Latin-1 on an old disk, a hand-edited file. The
/// toolkit turns every byte it cannot decode into U+FFFD, which loses the byte for good. These
/// two functions lose nothing: bytes that are not part of a valid UTF-8 sequence become the
/// code points U+DC80 to U+DCFF (lone low surrogates, which valid UTF-8 never yields) and turn
/// back into the same bytes, so BytesFromText(TextFromBytes(b)) == b for all bytes b.

/// Decodes UTF-8 strictly (no overlong forms, no surrogates, nothing above U+10FFFF); each byte
/// of an invalid sequence becomes U+DC00 plus the byte.
QString TextFromBytes(QByteArrayView bytes);

/// Encodes as UTF-8, except that U+DC80 to U+DCFF standing alone become the byte they carry.
/// Other lone surrogates, which no decoded text holds, become U+FFFD.
QByteArray BytesFromText(QStringView text);

/// Whether bytes are valid UTF-8 by the rules TextFromBytes decodes with.
bool IsValidUtf8(QByteArrayView bytes);

/// The name the operating system knows a path by (the bytes of BytesFromText).
inline QByteArray FileSystemName(const QString &path)
{
    return BytesFromText(path);
}
