// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "TestFolders.h"
#include "presentation/LanguageCatalogue.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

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
QStringList HelpPagePaths()
{
    QStringList paths{Program + QStringLiteral("Wavorin_English.html")};
    const QString list = QString::fromUtf8(ReadAll(Program + QStringLiteral("Languages.ini")));
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral("LanguageName=\"([^\"]*)\"")).globalMatch(list);
    while (it.hasNext()) {
        const QString file = FindLanguageFile(Program, it.next().captured(1));
        paths << Program + QStringLiteral("Wavorin_") + HelpLanguageLabel(file) + QStringLiteral(".html");
    }
    return paths;
}

// The build puts a page for each shipped language, and the style sheet, into the program folder.
TEST(HelpPages, InstalledForEveryShippedLanguage)
{
    const QStringList pages = HelpPagePaths();
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(pages.at(1), Program + QStringLiteral("Wavorin_Deutsch.html"));
    EXPECT_EQ(pages.at(2), Program + QStringLiteral("Wavorin_Francais.html"));
    for (const QString &page : pages)
        EXPECT_TRUE(QFileInfo(page).isFile()) << page.toStdString();
    EXPECT_TRUE(QFileInfo(Program + StyleSheet).isFile());
}

// Each page parses, declares UTF-8, links the one style sheet and loads nothing else; its links
// lead to its own sections or to the other pages.
TEST(HelpPages, WellFormedAndSelfContained)
{
    for (const QString &path : HelpPagePaths()) {
        SCOPED_TRACE(path.toStdString());
        const Page page = ReadPage(path);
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

// A translated page has the English page's sections, in the same order and under the same ids.
TEST(HelpPages, SameSectionsAsEnglish)
{
    const QStringList pages = HelpPagePaths();
    const QStringList english = ReadPage(pages.first()).ids;
    ASSERT_TRUE(english.contains(QStringLiteral("record-next")));
    ASSERT_TRUE(english.contains(QStringLiteral("keys")));
    for (const QString &path : pages.mid(1))
        EXPECT_EQ(ReadPage(path).ids, english) << path.toStdString();
}
} // namespace
