// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// The init-file store in plain mode: language files, the language list, "SavePath.ini" and
// the installation record.
#include "StoreFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return fuzzStore(InitFileStore::Mode::Plain, data, size);
}
