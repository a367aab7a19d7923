// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "TestFolders.h"
#include "dialogs/HelpLinks.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {
// The help page follows the language label when its page exists and falls back to the English
// page otherwise: no language file, a name without "_" before its first ".", a name without
// ".", a label whose page is missing or is a folder.
TEST(HelpFilePath, PageOfTheLabelOrEnglish)
{
    const struct
    {
        const char *languageFile;
        const char *pagesThere; // ";"-separated; a name ending in "/" is a folder
        const char *opened;
    } cases[] = {
        {"", "Wavorin_English.html;Wavorin_Deutsch.html", "Wavorin_English.html"},
        {"/opt/w/Lang_Deutsch.lng", "Wavorin_English.html;Wavorin_Deutsch.html", "Wavorin_Deutsch.html"},
        {"/opt/w/Lang_Deutsch.lng", "Wavorin_English.html", "Wavorin_English.html"},
        {"/opt/w/Lang_Pt_Br.lng", "Wavorin_English.html;Wavorin_Br.html", "Wavorin_Br.html"},
        {"/opt/w/Deutsch.lng", "Wavorin_English.html;Wavorin_Deutsch.html", "Wavorin_English.html"},
        {"/opt/w/Lang_Deutsch", "Wavorin_English.html;Wavorin_Deutsch.html", "Wavorin_English.html"},
        {"/opt/w/Lang_Deutsch.lng", "Wavorin_English.html;Wavorin_Deutsch.html/", "Wavorin_English.html"},
        // An empty label looks for "Wavorin_.html" first, as it has always done.
        {"/opt/w/Deutsch.lng", "Wavorin_English.html;Wavorin_.html", "Wavorin_.html"},
        // Without any page the English one is still what is handed over.
        {"/opt/w/Lang_Francais.lng", "", "Wavorin_English.html"},
    };
    for (const auto &c : cases) {
        QTemporaryDir dir;
        const QString program = dir.path() + "/";
        for (const QString &page : QString(c.pagesThere).split(';', Qt::SkipEmptyParts)) {
            if (page.endsWith('/'))
                QDir().mkpath(program + page);
            else
                WriteAll(program + page, "<html/>");
        }
        EXPECT_EQ(HelpFilePath(program, c.languageFile), program + c.opened)
            << c.languageFile << " with " << c.pagesThere;
    }
}

// The update address asks in English for version 1.750 and nothing else.
TEST(UpdateCheckAddress, FixedAddress)
{
    const QUrl address = UpdateCheckAddress();
    EXPECT_EQ(address.toString(), QString("https://www.pellmore.example/pages/c_wavorin.php?lang=ENG&progvers=1.750"));
    const QUrlQuery query(address);
    EXPECT_EQ(query.queryItems().size(), 2);
    EXPECT_EQ(query.queryItemValue("lang"), QString("ENG"));
    EXPECT_EQ(query.queryItemValue("progvers"), QString("1.750"));
    EXPECT_TRUE(address.fragment().isEmpty());
    EXPECT_TRUE(address.userInfo().isEmpty());
}
} // namespace
