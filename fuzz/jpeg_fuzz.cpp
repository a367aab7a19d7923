// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// JPEG pictures, decoded at full size and reduced for a screen, as themes and the custom
// background are.
#include "FuzzSupport.h"

#include "presentation/Theme.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);
    JpegDecodeReport report;
    const QImage full = DecodeJpeg(bytes, QSize(), &report);
    FUZZ_ASSERT(report.scans <= kMaxJpegScans + 1);
    FUZZ_ASSERT(report.warnings <= 1);
    FUZZ_ASSERT(full.isNull() || qint64(full.width()) * full.height() <= kMaxPicturePixels);
    const QImage reduced = DecodeJpeg(bytes, QSize(97, 53));
    FUZZ_ASSERT(reduced.isNull() || (reduced.width() <= 97 && reduced.height() <= 53));
    FUZZ_ASSERT(full.isNull() == reduced.isNull());
    return 0;
}
