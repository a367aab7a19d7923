// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "storage/InitFileStore.h"

#include "FsyncWatch.h"
#include "TestFolders.h"
#include "files/ByteText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {
using Mode = InitFileStore::Mode;

class InitFileStoreTest : public ::testing::Test
{
protected:
    QString path(const char *name) const { return m_dir.path() + QLatin1Char('/') + QLatin1String(name); }
    QTemporaryDir m_dir;
};

// One XML entry gives exactly the four CR LF lines of the fixed layout.
TEST_F(InitFileStoreTest, XmlFileIsByteExact)
{
    InitFileStore store(Mode::Xml);
    store.WriteInteger("AutoMP3", 0);
    ASSERT_TRUE(store.Save(path("a.ini")));
    EXPECT_EQ(ReadAll(path("a.ini")),
              QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<InitFile>\r\n"
                         "  <AutoMP3>0</AutoMP3>\r\n</InitFile>\r\n"));
}

// The same entry in plain mode is one line and nothing else; an empty plain store is empty.
TEST_F(InitFileStoreTest, PlainFileIsByteExact)
{
    InitFileStore store(Mode::Plain);
    ASSERT_TRUE(store.Save(path("empty.ini")));
    EXPECT_EQ(ReadAll(path("empty.ini")), QByteArray());
    store.WriteInteger("AutoMP3", 0);
    ASSERT_TRUE(store.Save(path("a.ini")));
    EXPECT_EQ(ReadAll(path("a.ini")), QByteArray("AutoMP3=\"0\"\r\n"));
}

// An XML store without entries writes declaration, start tag and end tag.
TEST_F(InitFileStoreTest, EmptyXmlStoreWritesThreeLines)
{
    InitFileStore store(Mode::Xml);
    ASSERT_TRUE(store.Save(path("a.ini")));
    EXPECT_EQ(ReadAll(path("a.ini")),
              QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<InitFile>\r\n</InitFile>\r\n"));
}

// Values with markup characters, line breaks and non-ASCII letters come back unchanged.
TEST_F(InitFileStoreTest, ValuesRoundTripUnchanged)
{
    const QStringList values = {"a&b<c>d", "\"quoted\"", "line1\r\nline2", "Grüße, 東京", "  padded  "};
    for (Mode mode : {Mode::Xml, Mode::Plain}) {
        InitFileStore out(mode);
        for (int i = 0; i < values.size(); ++i) {
            if (mode == Mode::Plain && values[i].contains('"'))
                continue; // a plain value cannot hold its own closing quote
            out.WriteString(QStringLiteral("K%1").arg(i), values[i]);
        }
        ASSERT_TRUE(out.Save(path("v.ini")));
        InitFileStore in(mode);
        ASSERT_TRUE(in.Load(path("v.ini")));
        for (int i = 0; i < values.size(); ++i) {
            if (mode == Mode::Plain && values[i].contains('"'))
                continue;
            EXPECT_EQ(in.ReadString(QStringLiteral("K%1").arg(i), "?"), values[i]) << int(mode) << i;
        }
    }
}

// A root element of another name is found and written again by a later Save.
TEST_F(InitFileStoreTest, ForeignRootNameIsKept)
{
    WriteAll(path("t.wvthm"), "junk before<?xml version=\"1.0\"?>\n<Theme>\n  <BtnOpen>open.bmp</BtnOpen>\n</Theme>\ntrailing");
    InitFileStore store(Mode::Xml);
    ASSERT_TRUE(store.Load(path("t.wvthm")));
    EXPECT_EQ(store.rootName(), QByteArray("Theme"));
    EXPECT_EQ(store.ReadString("BtnOpen", ""), QString("open.bmp"));
    ASSERT_TRUE(store.Save(path("out.ini")));
    EXPECT_EQ(ReadAll(path("out.ini")),
              QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Theme>\r\n"
                         "  <BtnOpen>open.bmp</BtnOpen>\n</Theme>\r\n"));
}

// Files the XML layout does not recognise fail to load and leave the body empty.
TEST_F(InitFileStoreTest, BrokenXmlFilesFailToLoad)
{
    const struct { const char *name; QByteArray content; } cases[] = {
        {"empty", QByteArray()},
        {"no declaration end", "<InitFile>\r\n  <A>1</A>\r\n</InitFile>\r\n"},
        {"no start tag", "<?xml version=\"1.0\"?>"},
        {"no end tag", "<?xml version=\"1.0\"?>\r\n<InitFile>\r\n  <A>1</A>\r\n"},
        {"attributes in root", "<?xml version=\"1.0\"?>\r\n<InitFile a=\"1\">\r\n  <A>1</A>\r\n</InitFile>\r\n"},
        {"truncated in an entry", "<?xml version=\"1.0\"?>\r\n<InitFile>\r\n  <A>1</A>\r\n  <B>2"},
        {"binary", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"NUL before the end tag", QByteArray("<?xml version=\"1.0\"?>\r\n<InitFile>\r\n  <A>1</A>\0</InitFile>\r\n", 51)},
    };
    for (const auto &c : cases) {
        WriteAll(path("bad.ini"), c.content);
        InitFileStore store(Mode::Xml);
        EXPECT_FALSE(store.Load(path("bad.ini"))) << c.name;
        EXPECT_TRUE(store.body().isEmpty()) << c.name;
        EXPECT_EQ(store.ReadInteger("A", 42), 42) << c.name;
    }
    InitFileStore missing(Mode::Plain);
    EXPECT_FALSE(missing.Load(path("does-not-exist.ini")));
    EXPECT_FALSE(missing.Load(m_dir.path())); // a folder
}

// Text after a NUL byte is not part of the file's content.
TEST_F(InitFileStoreTest, ContentEndsAtFirstNul)
{
    WriteAll(path("p.ini"), QByteArray("A=\"1\"\r\n\0B=\"2\"\r\n", 15));
    InitFileStore store(Mode::Plain);
    ASSERT_TRUE(store.Load(path("p.ini")));
    EXPECT_EQ(store.ReadString("A", ""), QString("1"));
    EXPECT_EQ(store.ReadString("B", "none"), QString("none"));
}

// A value of several megabytes loads and reads back whole.
TEST_F(InitFileStoreTest, HugeValueLoads)
{
    const QString big(6 * 1024 * 1024, QLatin1Char('x'));
    InitFileStore out(Mode::Xml);
    out.WriteString("Big", big);
    out.WriteString("After", "ok");
    ASSERT_TRUE(out.Save(path("big.ini")));
    InitFileStore in(Mode::Xml);
    ASSERT_TRUE(in.Load(path("big.ini")));
    EXPECT_EQ(in.ReadString("Big", "").size(), big.size());
    EXPECT_EQ(in.ReadString("After", ""), QString("ok"));
}

// The lookup is a byte search: its quirks are the ones stored files rely on.
TEST_F(InitFileStoreTest, LookupIsPlainByteSearch)
{
    InitFileStore plain(Mode::Plain);
    plain.WriteString("FrmMain.MenInfo", "About");
    plain.WriteString("MenInfo", "Info text");
    EXPECT_EQ(plain.ReadString("MenInfo", ""), QString("About")); // found at the end of a longer key

    InitFileStore xml(Mode::Xml);
    xml.WriteString("Recent10", "ten");
    EXPECT_EQ(xml.ReadString("Recent1", "none"), QString("none")); // ">" is part of the pattern
    EXPECT_EQ(xml.ReadString("recent10", "none"), QString("none")); // case-sensitive
}

// Integers: digits then letters, letters only, blanks and signs, range limits, empty values.
TEST_F(InitFileStoreTest, ReadIntegerTable)
{
    const struct { const char *value; qint32 expected; } cases[] = {
        {"12abc", 12}, {"abc", 0}, {"  7", 7}, {"-15", -15}, {"+3", 3}, {"- 3", 0},
        {"2147483647", 2147483647}, {"2147483648", 2147483647}, {"99999999999999999999", 2147483647},
        {"-2147483648", -2147483647 - 1}, {"-9999999999", -2147483647 - 1}, {"007", 7},
    };
    for (const auto &c : cases) {
        InitFileStore store(Mode::Xml);
        store.WriteString("N", c.value);
        EXPECT_EQ(store.ReadInteger("N", -99), c.expected) << c.value;
    }
    InitFileStore store(Mode::Xml);
    store.WriteString("Empty", "");
    EXPECT_EQ(store.ReadInteger("Empty", -99), -99);
    EXPECT_EQ(store.ReadInteger("Missing", -98), -98);
}

// Booleans: only the number 1 is true; empty gives the default.
TEST_F(InitFileStoreTest, ReadBoolTable)
{
    const struct { const char *value; bool def; bool expected; } cases[] = {
        {"1", false, true}, {"  1", false, true}, {"2", true, false}, {"0", true, false},
        {"x", true, false}, {"", true, true}, {"", false, false}, {"1abc", false, true},
    };
    for (const auto &c : cases) {
        InitFileStore store(Mode::Plain);
        store.WriteString("B", c.value);
        EXPECT_EQ(store.ReadBool("B", c.def), c.expected) << c.value << c.def;
    }
}

// Numbers are written without sign, blanks or leading zeros but with a minus.
TEST_F(InitFileStoreTest, WritesNumbersAndBools)
{
    InitFileStore store(Mode::Plain);
    store.WriteInteger("A", -42);
    store.WriteInteger("B", 2147483647);
    store.WriteBool("C", true);
    store.WriteBool("D", false);
    EXPECT_EQ(store.body(), QByteArray("A=\"-42\"\r\nB=\"2147483647\"\r\nC=\"1\"\r\nD=\"0\"\r\n"));
}

// ReadNext walks the entries of a key after the last successful lookup.
TEST_F(InitFileStoreTest, ReadNextContinuesAfterLastLookup)
{
    InitFileStore store(Mode::Plain);
    store.WriteString("LanguageName", "Deutsch");
    store.WriteString("LanguageFile", "Lang_Deutsch.lng");
    store.WriteString("LanguageName", "Français");
    store.WriteString("LanguageFile", "Lang_Francais.lng");
    EXPECT_EQ(store.ReadString("LanguageName", ""), QString("Deutsch"));
    EXPECT_EQ(store.ReadString("LanguageFile", ""), QString("Lang_Deutsch.lng"));
    EXPECT_EQ(store.ReadNext("LanguageName"), QString("Français"));
    EXPECT_EQ(store.ReadNext("LanguageFile"), QString("Lang_Francais.lng"));
    EXPECT_EQ(store.ReadNext("LanguageName"), QString());
    // A failed lookup leaves the resume position alone.
    EXPECT_EQ(store.ReadNext("LanguageFile"), QString());

    InitFileStore twice(Mode::Xml);
    twice.WriteString("K", "first");
    twice.WriteString("K", "second");
    EXPECT_EQ(twice.ReadString("K", ""), QString("first"));
    EXPECT_EQ(twice.ReadNext("K"), QString("second"));
}

// An entry without its closing pattern reads as the default.
TEST_F(InitFileStoreTest, UnclosedEntryGivesDefault)
{
    WriteAll(path("p.ini"), "A=\"no end\r\n");
    InitFileStore store(Mode::Plain);
    ASSERT_TRUE(store.Load(path("p.ini")));
    EXPECT_EQ(store.ReadString("A", "def"), QString("def"));
    EXPECT_EQ(store.ReadNext("A"), QString());
}

// Save replaces the file whole; when it cannot write, the old file stays as it was.
TEST_F(InitFileStoreTest, FailedSaveKeepsOldFile)
{
    InitFileStore store(Mode::Xml);
    store.WriteString("A", "old");
    ASSERT_TRUE(store.Save(path("s.ini")));
    const QByteArray before = ReadAll(path("s.ini"));

    ::chmod(QFile::encodeName(m_dir.path()).constData(), 0555);
    InitFileStore other(Mode::Xml);
    other.WriteString("A", "new");
    const bool saved = other.Save(path("s.ini"));
    ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
    if (::geteuid() != 0) // root writes into read-only folders
        EXPECT_FALSE(saved);
    if (!saved)
        EXPECT_EQ(ReadAll(path("s.ini")), before);
    // No half-written companion file is left behind.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 1);

    EXPECT_FALSE(other.Save(path("missing-folder/s.ini")));
}

// The new settings reach the disk before they take the file's name, and the folder is
// flushed after: a power cut while saving leaves the old settings or the new ones, whole.
TEST_F(InitFileStoreTest, SaveIsDurableBeforeItReplaces)
{
    InitFileStore store(Mode::Xml);
    store.WriteString("A", "old");
    ASSERT_TRUE(store.Save(path("s.ini")));
    const QByteArray before = ReadAll(path("s.ini"));

    struct Flush { QString path; QByteArray file; };
    QList<Flush> flushes;
    FsyncWatch::SetObserver([&](const QString &flushed) { flushes << Flush{flushed, ReadAll(path("s.ini"))}; });
    InitFileStore other(Mode::Xml);
    other.WriteString("A", "new");
    const bool saved = other.Save(path("s.ini"));
    FsyncWatch::SetObserver(nullptr);
    ASSERT_TRUE(saved);
    const QByteArray after = ReadAll(path("s.ini"));
    const QString folder = QFileInfo(m_dir.path()).canonicalFilePath();
    ASSERT_EQ(flushes.size(), 2);
    EXPECT_NE(flushes[0].path, folder);
    EXPECT_EQ(flushes[0].file, before);
    EXPECT_EQ(flushes[1].path, folder);
    EXPECT_EQ(flushes[1].file, after);
}

// A full disk makes Save fail without cutting the old file short.
TEST_F(InitFileStoreTest, FullDiskKeepsOldFile)
{
    SmallDisk disk(64 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here";
    const QString file = disk.path() + QStringLiteral("Wavorin.ini");
    InitFileStore store(Mode::Xml);
    store.WriteString("A", "old");
    ASSERT_TRUE(store.Save(file));
    const QByteArray before = ReadAll(file);

    InitFileStore big(Mode::Xml);
    big.WriteString("A", QString(200 * 1024, 'x'));
    EXPECT_FALSE(big.Save(file));
    EXPECT_EQ(ReadAll(file), before);
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files).size(), 1);
}
}

namespace {
const QByteArray kXmlHead = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<InitFile>\r\n";
const QByteArray kXmlTail = "</InitFile>\r\n";

// A value that holds the text of other entries comes back as the same text and sets none of
// them, whatever stands before or after it; the store reads every file it writes the same.
TEST_F(InitFileStoreTest, ValueNeverSetsAnotherEntry)
{
    const struct { Mode mode; const char *key; QString value; const char *other; } cases[] = {
        {Mode::Xml, "ID3Artist", "A<CustBackgroundImage>b.jpg</CustBackgroundImage>", "CustBackgroundImage"},
        {Mode::Xml, "Recent0", "/music/<Recent1>x.wav</Recent1>.wav", "Recent1"},
        {Mode::Xml, "Recent0", "/music/<Recent1>unclosed.wav", "Recent1"},
        {Mode::Xml, "ProjectDir", "/x/</InitFile>/", "AutoSuffix"},
        {Mode::Xml, "ID3Album", "line\r\n  <AutoSuffix>evil</AutoSuffix>\r\n", "AutoSuffix"},
        {Mode::Plain, "InstallationDirectory", "/opt/Version=", "Version"},
        {Mode::Plain, "InstallationDirectory", "/opt/\r\nVersion=", "Version"},
    };
    for (const auto &c : cases) {
        InitFileStore out(c.mode);
        out.WriteString(c.key, c.value);
        out.WriteString("AutoSuffix", "Take_");
        ASSERT_TRUE(out.Save(path("v.ini")));
        InitFileStore in(c.mode);
        ASSERT_TRUE(in.Load(path("v.ini"))) << c.key;
        EXPECT_EQ(in.ReadString(c.key, "?"), c.value) << c.key;
        const QString expectedOther = QByteArray(c.other) == "AutoSuffix" ? "Take_" : "none";
        EXPECT_EQ(in.ReadString(c.other, "none"), expectedOther) << c.value.toStdString();
        EXPECT_EQ(in.ReadString("AutoSuffix", "none"), QString("Take_")) << c.value.toStdString();
    }
}

// A value that holds the closing pattern of its own key (or a zero byte) can only ever read
// back up to it; it is written up to it, so the rest cannot become entries of its own.
TEST_F(InitFileStoreTest, UnstorableRestOfValueIsNotWritten)
{
    const struct { Mode mode; QString value; QString readBack; } cases[] = {
        {Mode::Xml, "x</ID3Artist>  <CustBackgroundImage>evil</CustBackgroundImage>", "x"},
        {Mode::Plain, "x\"\r\nCustBackgroundImage=\"evil", "x"},
        {Mode::Xml, QString("x") + QChar(0) + "<CustBackgroundImage>evil</CustBackgroundImage>", "x"},
    };
    for (const auto &c : cases) {
        InitFileStore out(c.mode);
        out.WriteString("ID3Artist", c.value);
        ASSERT_TRUE(out.Save(path("v.ini")));
        InitFileStore in(c.mode);
        ASSERT_TRUE(in.Load(path("v.ini")));
        EXPECT_EQ(in.ReadString("ID3Artist", "?"), c.readBack) << int(c.mode);
        EXPECT_EQ(in.ReadString("CustBackgroundImage", "none"), QString("none")) << int(c.mode);
        EXPECT_FALSE(in.body().contains("evil")) << int(c.mode);
    }
}

// Hand-made files with entries that are not closed, stray tags and entries in values read as
// the byte search always read them where no value is involved.
TEST_F(InitFileStoreTest, EntriesBeginOutsideValuesOnly)
{
    const QByteArray body = "  <A>1</A>\r\n  <!-- <B>2</B> -->\r\n  <C><D>4</D></C>\r\n  <<E>5</E>\r\n"
                            "  <D>real</D>\r\n  <F>unclosed\r\n  <G>7</G>\r\n";
    WriteAll(path("h.ini"), kXmlHead + body + kXmlTail);
    InitFileStore store(Mode::Xml);
    ASSERT_TRUE(store.Load(path("h.ini")));
    const struct { const char *key; const char *value; } cases[] = {
        {"A", "1"}, {"B", "2"}, {"C", "<D>4</D>"}, {"D", "real"}, {"E", "5"}, {"F", "none"}, {"G", "7"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(store.ReadString(c.key, "none"), QString(c.value)) << c.key;
}

// Bytes that are not UTF-8 read and write back unchanged, keys and values, in both layouts.
TEST_F(InitFileStoreTest, NonUtf8BytesSurvive)
{
    const QByteArray latin1 = "/home/user/Aufnahmen M\xFCller \xE9t\xE9/";
    const QByteArray broken = "a\xC3(b\xE2\x82z\xED\xA0\x80\xF4\x90\x80\x80\xC0\xAF" "c\xFF";
    for (Mode mode : {Mode::Xml, Mode::Plain}) {
        const QByteArray file = mode == Mode::Xml
                                    ? kXmlHead + "  <ProjectDir>" + latin1 + "</ProjectDir>\r\n  <K\xE4y>"
                                          + broken + "</K\xE4y>\r\n" + kXmlTail
                                    : "ProjectDir=\"" + latin1 + "\"\r\nK\xE4y=\"" + broken + "\"\r\n";
        WriteAll(path("in.ini"), file);
        InitFileStore in(mode);
        ASSERT_TRUE(in.Load(path("in.ini")));
        const QString project = in.ReadString("ProjectDir", QString());
        const QString key = TextFromBytes("K\xE4y");
        const QString value = in.ReadString(key, QString());
        EXPECT_FALSE(project.contains(QChar::ReplacementCharacter));
        EXPECT_TRUE(project.contains("Aufnahmen M"));
        InitFileStore out(mode);
        out.WriteString("ProjectDir", project);
        out.WriteString(key, value);
        ASSERT_TRUE(out.Save(path("out.ini")));
        EXPECT_EQ(ReadAll(path("out.ini")), file) << int(mode);
    }
}

// A language file in Latin-1 reads as Latin-1; one in UTF-8 stays as it is.
TEST_F(InitFileStoreTest, Latin1BodyTurnsIntoUtf8)
{
    InitFileStore latin1(Mode::Plain);
    ASSERT_TRUE(latin1.LoadContent("FrmMain.MenFile=\"Datei \xFC\"\r\n"));
    latin1.ConvertLatin1Body();
    EXPECT_EQ(latin1.ReadString("FrmMain.MenFile", ""), QString::fromUtf8("Datei ü"));
    InitFileStore utf8(Mode::Plain);
    ASSERT_TRUE(utf8.LoadContent("FrmMain.MenFile=\"Datei \xC3\xBC\"\r\n"));
    utf8.ConvertLatin1Body();
    EXPECT_EQ(utf8.ReadString("FrmMain.MenFile", ""), QString::fromUtf8("Datei ü"));
}

// A named pipe, a folder or a device in the file's place counts as no file: Load neither waits
// for a writer nor reads what one would send.
TEST_F(InitFileStoreTest, SpecialFilesDoNotLoad)
{
    PipeWithWriter pipe(path("pipe.ini"), kXmlHead + "  <AutoSuffix>FromPipe</AutoSuffix>\r\n" + kXmlTail);
    ASSERT_TRUE(pipe.made());
    QDir().mkpath(path("folder.ini"));
    for (const QString &special : {path("pipe.ini"), path("folder.ini"), QString("/dev/zero")}) {
        for (Mode mode : {Mode::Xml, Mode::Plain}) {
            InitFileStore store(mode);
            EXPECT_FALSE(store.Load(special)) << special.toStdString();
            EXPECT_EQ(store.ReadString("AutoSuffix", "Audio_"), QString("Audio_")) << special.toStdString();
        }
    }
}

// Files larger than the store reads are refused whole.
TEST_F(InitFileStoreTest, OversizedFileDoesNotLoad)
{
    QByteArray big = kXmlHead + "  <A>1</A>\r\n  <Big>";
    big += QByteArray(InitFileStore::kMaxFileBytes, 'x');
    big += "</Big>\r\n" + kXmlTail;
    WriteAll(path("big.ini"), big);
    InitFileStore store(Mode::Xml);
    EXPECT_FALSE(store.Load(path("big.ini")));
    EXPECT_EQ(store.ReadString("A", "none"), QString("none"));
}

// Saving through a symbolic link replaces the file it leads to (through a chain of links, and
// relative ones) and leaves the links as they were.
TEST_F(InitFileStoreTest, SaveKeepsSymbolicLinks)
{
    QDir().mkpath(path("real"));
    WriteAll(path("real/Wavorin.ini"), "old");
    ASSERT_EQ(::symlink("real/Wavorin.ini", QFile::encodeName(path("middle.ini")).constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(path("middle.ini")).constData(),
                        QFile::encodeName(path("Wavorin.ini")).constData()), 0);
    InitFileStore store(Mode::Xml);
    store.WriteString("A", "new");
    ASSERT_TRUE(store.Save(path("Wavorin.ini")));
    for (const char *link : {"Wavorin.ini", "middle.ini"}) {
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(path(link)).constData(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << link;
    }
    EXPECT_EQ(ReadAll(path("real/Wavorin.ini")), store.fileBytes());
    EXPECT_EQ(QDir(path("real")).entryList(QDir::Files), QStringList({"Wavorin.ini"}));

    // A link to a file not there yet creates that file; a loop of links is no place to write.
    ASSERT_EQ(::symlink("real/later.ini", QFile::encodeName(path("later.ini")).constData()), 0);
    ASSERT_TRUE(store.Save(path("later.ini")));
    EXPECT_EQ(ReadAll(path("real/later.ini")), store.fileBytes());
    ASSERT_EQ(::symlink("loop.ini", QFile::encodeName(path("loop.ini")).constData()), 0);
    EXPECT_FALSE(store.Save(path("loop.ini")));
}
}
