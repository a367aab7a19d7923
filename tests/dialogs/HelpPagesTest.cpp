// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "TestFolders.h"
#include "presentation/InterfaceTexts.h"
#include "presentation/LanguageCatalogue.h"
#include "storage/InitFileStore.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <vector>

namespace {
const QString Program = QStringLiteral(WAVORIN_PROGRAM_DIR);
const QString StyleSheet = QStringLiteral("wavorin-help.css");

// What the tests need to know of one page, read with an XML reader: the pages are written as
// well-formed HTML so that a strict parser finds every unclosed or misnested tag.
struct Page
{
    QString error;
    QStringList ids;
    QStringList links;       // every href, in document order
    QStringList styleSheets; // href of each <link rel="stylesheet">
    QStringList external;    // elements that would load something: script, img, src=...
    bool utf8 = false;
};

Page ReadPage(const QString &path)
{
    Page page;
    QXmlStreamReader xml(ReadAll(path));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        const QString tag = xml.name().toString();
        if (a.hasAttribute(QStringLiteral("id")))
            page.ids << a.value(QStringLiteral("id")).toString();
        if (a.hasAttribute(QStringLiteral("href")))
            page.links << a.value(QStringLiteral("href")).toString();
        if (tag == QLatin1String("link") && a.value(QStringLiteral("rel")) == QLatin1String("stylesheet"))
            page.styleSheets << a.value(QStringLiteral("href")).toString();
        if (tag == QLatin1String("meta")
            && a.value(QStringLiteral("charset")).compare(QLatin1String("utf-8"), Qt::CaseInsensitive) == 0)
            page.utf8 = true;
        if (tag == QLatin1String("script") || tag == QLatin1String("img") || tag == QLatin1String("iframe")
            || tag == QLatin1String("object") || a.hasAttribute(QStringLiteral("src")))
            page.external << tag;
    }
    if (xml.hasError())
        page.error = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(xml.errorString());
    return page;
}

// The help page of every language: English, which has no language file, then each language the
// shipped list names, found the way the help command finds it.
struct HelpPage
{
    QString languageFile;
    QString path;
};

std::vector<HelpPage> HelpPages()
{
    std::vector<HelpPage> pages{{QString(), Program + QStringLiteral("Wavorin_English.html")}};
    const QString list = QString::fromUtf8(ReadAll(Program + QStringLiteral("Languages.ini")));
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral("LanguageName=\"([^\"]*)\"")).globalMatch(list);
    while (it.hasNext()) {
        const QString file = FindLanguageFile(Program, it.next().captured(1));
        pages.push_back({file, Program + QStringLiteral("Wavorin_") + HelpLanguageLabel(file)
                                   + QStringLiteral(".html")});
    }
    return pages;
}

// The build puts a page for each shipped language, and the style sheet, into the program folder.
TEST(HelpPages, InstalledForEveryShippedLanguage)
{
    const std::vector<HelpPage> pages = HelpPages();
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages.at(1).path, Program + QStringLiteral("Wavorin_Deutsch.html"));
    EXPECT_EQ(pages.at(2).path, Program + QStringLiteral("Wavorin_Francais.html"));
    for (const HelpPage &page : pages)
        EXPECT_TRUE(QFileInfo(page.path).isFile()) << page.path.toStdString();
    EXPECT_TRUE(QFileInfo(Program + StyleSheet).isFile());
}

// Each page parses, declares UTF-8, links the one style sheet and loads nothing else; its links
// lead to its own sections or to the other pages.
TEST(HelpPages, WellFormedAndSelfContained)
{
    for (const HelpPage &help : HelpPages()) {
        SCOPED_TRACE(help.path.toStdString());
        const Page page = ReadPage(help.path);
        EXPECT_EQ(page.error, QString());
        EXPECT_TRUE(page.utf8);
        EXPECT_EQ(page.styleSheets, QStringList{StyleSheet});
        EXPECT_EQ(page.external, QStringList());
        QStringList ids = page.ids;
        EXPECT_EQ(ids.removeDuplicates(), 0);
        for (const QString &link : page.links) {
            if (link.startsWith(QLatin1Char('#')))
                EXPECT_TRUE(page.ids.contains(link.mid(1))) << link.toStdString();
            else
                EXPECT_TRUE(!link.contains(QLatin1Char('/')) && QFileInfo(Program + link).isFile())
                    << link.toStdString();
        }
    }
}

// The texts of every control, menu item and message in one language: the built-in English ones
// without a language file, otherwise the file's.
QSet<QString> InterfaceTextsOf(const QString &languageFile)
{
    InitFileStore store(InitFileStore::Mode::Plain);
    LoadLanguageFile(store, languageFile);
    QSet<QString> texts;
    for (const QString &key : InterfaceTextKeys())
        texts.insert(languageFile.isEmpty() ? EnglishText(key) : store.ReadString(key, QString()));
    return texts;
}

// A page names buttons, menu items and options exactly as the program shows them in its
// language. Not in the language files: the help menu "?", the buttons "..." and "X", and the
// bitrate label of the options, which the program shows in English.
TEST(HelpPages, NameControlsByTheirCaptions)
{
    const QSet<QString> unlisted{QStringLiteral("?"), QStringLiteral("..."), QStringLiteral("X"),
                                 QStringLiteral("MP3 bitrate")};
    for (const HelpPage &help : HelpPages()) {
        const QSet<QString> texts = InterfaceTextsOf(help.languageFile);
        const QString page = QString::fromUtf8(ReadAll(help.path));
        QRegularExpressionMatchIterator it =
            QRegularExpression(QStringLiteral("<b class=\"ui\">(.*?)</b>")).globalMatch(page);
        ASSERT_TRUE(it.hasNext()) << help.path.toStdString();
        while (it.hasNext()) {
            const QString caption = it.next().captured(1);
            EXPECT_TRUE(texts.contains(caption) || unlisted.contains(caption))
                << help.path.toStdString() << ": " << caption.toStdString();
        }
    }
}

// A translated page has the English page's sections, in the same order and under the same ids.
TEST(HelpPages, SameSectionsAsEnglish)
{
    const std::vector<HelpPage> pages = HelpPages();
    const QStringList english = ReadPage(pages.front().path).ids;
    ASSERT_TRUE(english.contains(QStringLiteral("record-next")));
    ASSERT_TRUE(english.contains(QStringLiteral("keys")));
    for (size_t i = 1; i < pages.size(); ++i)
        EXPECT_EQ(ReadPage(pages[i].path).ids, english) << pages[i].path.toStdString();
}
} // namespace
