// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// The init-file store on any bytes, in one of its two layouts: every look-up, and the
// properties its files rely on.
#pragma once

#include "FuzzSupport.h"

#include "files/ByteText.h"
#include "storage/InitFileStore.h"

#include <QList>

namespace {
const char *const kFixedKeys[] = {"ProjectDir", "AutoSuffix", "Recent0", "Recent1", "Recent10",
                                  "WindowPos", "FontDefHeight", "CustBackgroundImage", "InitFile",
                                  "MenInfo", "FrmMain.MenInfo", "LanguageName", "LanguageFile",
                                  "Version", "ApplicationStorage", "A", ""};

// Keys as they stand in the input: tag texts in XML mode, the text before '="' in plain mode.
QList<QByteArray> keysIn(const QByteArray &body, InitFileStore::Mode mode)
{
    QList<QByteArray> keys;
    qsizetype at = 0;
    while (keys.size() < 16) {
        if (mode == InitFileStore::Mode::Xml) {
            const qsizetype open = body.indexOf('<', at);
            const qsizetype close = open < 0 ? -1 : body.indexOf('>', open);
            if (close < 0)
                break;
            keys << body.mid(open + 1, close - open - 1);
            at = open + 1;
        } else {
            const qsizetype equals = body.indexOf("=\"", at);
            if (equals < 0)
                break;
            const qsizetype lineStart = body.lastIndexOf('\n', equals) + 1;
            keys << body.mid(lineStart, equals - lineStart);
            at = equals + 2;
        }
    }
    return keys;
}

void lookEverywhere(InitFileStore &store, const QList<QByteArray> &keys)
{
    for (const QByteArray &key : keys) {
        const QString k = TextFromBytes(key);
        store.ReadString(k, QStringLiteral("default"));
        store.ReadInteger(k, -1);
        store.ReadBool(k, true);
        store.ReadNext(k);
        store.ReadNext(k);
    }
}

int fuzzStore(InitFileStore::Mode mode, const uint8_t *data, size_t size)
{
    const QByteArray input = FuzzBytes(data, size);
    FUZZ_ASSERT(BytesFromText(TextFromBytes(input)) == input);

    InitFileStore store(mode);
    const bool loaded = store.LoadContent(input);
    QList<QByteArray> keys = keysIn(store.body(), mode);
    for (const char *key : kFixedKeys)
        keys << QByteArray(key);
    lookEverywhere(store, keys);
    if (!loaded || store.body().isEmpty())
        return 0;

    // A store's own file loads back to the same entries.
    InitFileStore again(mode);
    FUZZ_ASSERT(again.LoadContent(store.fileBytes()));
    FUZZ_ASSERT(again.body() == store.body());

    // Whatever a key reads, written alone and read back, is the same text.
    for (const QByteArray &key : keys) {
        if (key.contains('"') || key.startsWith('/') || key.contains('\0'))
            continue; // no key of the program's looks like these
        const QString k = TextFromBytes(key);
        const QString value = store.ReadString(k, QString());
        InitFileStore written(mode);
        written.WriteString(k, value);
        InitFileStore read(mode);
        FUZZ_ASSERT(read.LoadContent(written.fileBytes()));
        FUZZ_ASSERT(read.ReadString(k, QString()) == value);
    }
    return 0;
}
} // namespace
