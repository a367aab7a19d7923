// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// Language files and the language list: the choice of a language, loading its file and every
// look-up the windows make.
#include "FuzzSupport.h"

#include "files/ByteText.h"
#include "presentation/InterfaceTexts.h"
#include "presentation/LanguageCatalogue.h"
#include "storage/InitFileStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The same bytes serve as the language list and as the file it names.
    FuzzFile(QStringLiteral("Languages.ini"), data, size);
    const QString folder = FuzzFolder();
    const QString chosen = FindLanguageFile(folder, QString());
    FindLanguageFile(folder, QStringLiteral("Deutsch"));
    FindLanguageFile(folder, TextFromBytes(FuzzBytes(data, size < 12 ? size : 12)));
    HelpLanguageLabel(chosen);

    InitFileStore store(InitFileStore::Mode::Plain);
    const QString file = FuzzFile(QStringLiteral("Lang_Fuzz.lng"), data, size);
    FUZZ_ASSERT(LoadLanguageFile(store, file) == file);
    // Whatever the file's encoding, the texts are text: never bytes the toolkit cannot show.
    FUZZ_ASSERT(IsValidUtf8(store.body()));
    ShortcutNames names;
    for (const QString &key : InterfaceTextKeys()) {
        const QString text = store.ReadString(key, EnglishText(key));
        FUZZ_ASSERT(!text.isEmpty() || EnglishText(key).isEmpty());
    }
    names.ctrl = store.ReadString(QStringLiteral("FrmMain.m_aMenScCtrl"), names.ctrl);
    names.f = store.ReadString(QStringLiteral("FrmMain.m_aMenScF"), names.f);
    ShortcutText(names, true, QStringLiteral("N"), true, true, true, true, true);
    return 0;
}
