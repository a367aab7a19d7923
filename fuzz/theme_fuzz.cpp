// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// Theme files: the picture paths a theme names.
#include "FuzzSupport.h"

#include "presentation/Theme.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString theme = FuzzFile(QStringLiteral("Fuzz.wvthm"), data, size);
    const QString pictures = FuzzFolder() + QStringLiteral("Images/");
    const auto paths = ReadThemePaths(theme, pictures);
    // Every path lies in the picture folder, however the file names its pictures.
    for (const QString &path : paths)
        FUZZ_ASSERT(path.startsWith(pictures));
    for (int i = 0; i < PicCount; ++i)
        ThemeKey(ThemePicture(i));
    return 0;
}
