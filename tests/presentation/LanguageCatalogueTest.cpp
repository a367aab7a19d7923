// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "presentation/LanguageCatalogue.h"

#include "TestFolders.h"
#include "files/ByteText.h"
#include "storage/InitFileStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class LanguageCatalogueTest : public ::testing::Test
{
protected:
    QString folder() const { return m_dir.path() + QLatin1Char('/'); }
    void writeList(const QByteArray &text) { WriteAll(folder() + "Languages.ini", text); }
    QTemporaryDir m_dir;
};

// The language list chooses a file by name, or by "LanguageDefault" for an empty name; the
// pairs are read in order and the first incomplete pair ends the search.
TEST_F(LanguageCatalogueTest, ChoosesLanguageFromList)
{
    const QByteArray list = "LanguageDefault=\"Deutsch\"\r\n"
                            "LanguageName=\"Francais\"\r\nLanguageFile=\"Lang_Francais.lng\"\r\n"
                            "LanguageName=\"Deutsch\"\r\nLanguageFile=\"sub/Lang_Deutsch.lng\"\r\n"
                            "LanguageName=\"Leer\"\r\nLanguageFile=\"\"\r\n"
                            "LanguageName=\"Greek\"\r\nLanguageFile=\"Lang_Greek.lng\"\r\n";
    writeList(list);
    const struct { const char *name; QString file; } cases[] = {
        {"", folder() + "sub/Lang_Deutsch.lng"},
        {"Francais", folder() + "Lang_Francais.lng"},
        {"francais", QString()},   // names are compared exactly
        {"Klingon", QString()},    // no such language
        {"Leer", QString()},       // an empty file value ends the search...
        {"Greek", QString()},      // ...so the languages after it cannot be chosen
    };
    for (const auto &c : cases)
        EXPECT_EQ(FindLanguageFile(folder(), c.name), c.file) << c.name;
}

// Without a list, with a list naming an unknown default, or with a folder in the list's place,
// no language file is chosen.
TEST_F(LanguageCatalogueTest, NoListGivesNoLanguage)
{
    EXPECT_EQ(FindLanguageFile(folder(), QString()), QString());
    writeList("LanguageDefault=\"Swahili\"\r\nLanguageName=\"Deutsch\"\r\nLanguageFile=\"de.lng\"\r\n");
    EXPECT_EQ(FindLanguageFile(folder(), QString()), QString());
    QFile::remove(folder() + "Languages.ini");
    QDir().mkpath(folder() + "Languages.ini");
    EXPECT_EQ(FindLanguageFile(folder(), "Deutsch"), QString());
}

// Broken language files leave the store as it was (every text its default); a file that
// exists still counts as the current language file, a folder or a missing file does not.
TEST_F(LanguageCatalogueTest, BrokenLanguageFilesGiveDefaults)
{
    QByteArray huge(50 * 1024 * 1024, 'x');
    huge.prepend("FrmMain.MenFile=\"Huge\"\r\n");
    QByteArray junk;
    for (int i = 0; i < 4096; ++i)
        junk += char((i * 7919) % 256);
    const struct { const char *name; QByteArray content; QString text; bool current; } cases[] = {
        {"unclosed.lng", "FrmMain.MenNew=\"Neu\"\r\nFrmMain.MenFile=\"Datei\r\n", "File", true},
        {"junk.lng", junk, "File", true},
        {"empty.lng", "", "File", true},
        {"huge.lng", huge, "File", true},
        {"emptyvalue.lng", "FrmMain.MenFile=\"\"\r\n", "File", true},
        {"missing.lng", QByteArray(), "File", false},
    };
    for (const auto &c : cases) {
        const QString path = folder() + c.name;
        if (QByteArray(c.name) != "missing.lng")
            WriteAll(path, c.content);
        InitFileStore store(InitFileStore::Mode::Plain);
        EXPECT_EQ(LoadLanguageFile(store, path), c.current ? path : QString()) << c.name;
        EXPECT_EQ(store.ReadString("FrmMain.MenFile", "File"), c.text) << c.name;
    }
    QDir().mkpath(folder() + "folder.lng");
    InitFileStore store(InitFileStore::Mode::Plain);
    EXPECT_EQ(LoadLanguageFile(store, folder() + "folder.lng"), QString());
    EXPECT_EQ(LoadLanguageFile(store, QString()), QString());
}

// A good file is found by plain substring search: first occurrence, the end of a longer key,
// texts cut at an inner quote and kept with their blanks.
TEST_F(LanguageCatalogueTest, LookupIsPlainSearch)
{
    const QString path = folder() + "Lang_Test.lng";
    WriteAll(path, "FrmMain.MenInfo=\"Über\"\r\nMenInfo=\"Info2\"\r\n"
                   "FrmMain.MenFile=\"Datei\"\r\nFrmMain.MenFile=\"Zweite\"\r\n"
                   "FrmMain.m_aMFailedToOpen=\"  Fehler: \"\r\nFrmMain.MenNew=\"Ne\"u\"\r\n");
    InitFileStore store(InitFileStore::Mode::Plain);
    ASSERT_EQ(LoadLanguageFile(store, path), path);
    EXPECT_EQ(store.ReadString("MenInfo", "Info"), QString("Über"));
    EXPECT_EQ(store.ReadString("FrmMain.MenFile", "File"), QString("Datei"));
    EXPECT_EQ(store.ReadString("FrmMain.m_aMFailedToOpen", "x"), QString("  Fehler: "));
    EXPECT_EQ(store.ReadString("FrmMain.MenNew", "New"), QString("Ne"));
}

// Modifiers come in the order Ctrl, Shift, Alt with "+", then F, Del, Ins, then the key.
TEST(ShortcutText, FixedOrder)
{
    ShortcutNames en;
    EXPECT_EQ(ShortcutText(en, true, "N", false, false, false, false, false), QString("\tCtrl+N"));
    EXPECT_EQ(ShortcutText(en, false, "1", false, false, true, false, true), QString("\tShift+F1"));
    EXPECT_EQ(ShortcutText(en, true, "", true, true, true, true, true),
              QString("\tCtrl+Shift+Alt+FDelIns"));
    ShortcutNames de;
    de.ctrl = "Strg";
    de.shift = "Umschalt";
    EXPECT_EQ(ShortcutText(de, true, "S", false, false, false, false, true), QString("\tStrg+Umschalt+S"));
}

// The help label is the text between the last "_" and the first "." of the file name.
TEST(HelpLanguageLabel, FromFileName)
{
    const struct { const char *file; const char *label; } cases[] = {
        {"/opt/wavorin/Lang_Deutsch.lng", "Deutsch"},
        {"/opt/my_dir/Lang_Fr_Francais.lng", "Francais"},
        {"/opt/w/Lang_Deutsch.v2_x.lng", "Deutsch"},
        {"/opt/w/Deutsch.lng", ""},
        {"/opt/w/Lang_Deutsch", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HelpLanguageLabel(c.file), QString(c.label)) << c.file;
}
}

namespace {
// A language file in Latin-1 gives its texts as Latin-1, not as replacement characters; the
// language list matches names byte for byte in any encoding.
TEST_F(LanguageCatalogueTest, Latin1LanguageFile)
{
    writeList("LanguageDefault=\"Fran\xE7" "ais\"\r\nLanguageName=\"Fran\xE7" "ais\"\r\n"
              "LanguageFile=\"Lang_Fran\xE7" "ais.lng\"\r\n");
    const QString file = FindLanguageFile(folder(), QString());
    EXPECT_TRUE(file.endsWith("Lang_Fran" + TextFromBytes("\xE7") + "ais.lng"));
    const QString path = folder() + "Lang_Latin1.lng";
    WriteAll(path, "FrmMain.MenFile=\"Fichier \xE0 \xE9t\xE9\"\r\nFrmMain.MenEdit=\"\xC9" "dition\"\r\n");
    InitFileStore store(InitFileStore::Mode::Plain);
    ASSERT_EQ(LoadLanguageFile(store, path), path);
    EXPECT_EQ(store.ReadString("FrmMain.MenFile", "File"), QString::fromUtf8("Fichier à été"));
    EXPECT_EQ(store.ReadString("FrmMain.MenEdit", "Edit"), QString::fromUtf8("Édition"));
}
}
