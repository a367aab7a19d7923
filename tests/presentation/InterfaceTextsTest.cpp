// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "presentation/InterfaceTexts.h"

#include "TestFolders.h"
#include "presentation/LanguageCatalogue.h"
#include "storage/InitFileStore.h"

#include <QMap>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
QStringList placeholders(const QString &text)
{
    QStringList found;
    QRegularExpressionMatchIterator it = QRegularExpression("%[a-z]").globalMatch(text);
    while (it.hasNext())
        found << it.next().captured();
    return found;
}

// Each window keeps the number of texts its code needs; a key's rows agree on its default.
TEST(InterfaceTexts, TableShape)
{
    QMap<QString, int> kept;
    QMap<QString, QString> english;
    for (const InterfaceText &row : InterfaceTextTable()) {
        const QString key = row.key;
        EXPECT_TRUE(key.startsWith(QString(row.section) + '.') || !key.contains('.')) << row.key;
        if (row.target == TextTarget::Kept)
            ++kept[row.section];
        if (english.contains(key))
            EXPECT_EQ(english[key], QString(row.english)) << row.key;
        english[key] = row.english;
        if (row.target == TextTarget::Caption || row.target == TextTarget::Hint
            || row.target == TextTarget::ColumnTitle)
            EXPECT_STRNE(row.control, "") << row.key;
    }
    // Two beyond the described ones: the offer of recordings left unsaved and its Discard button.
    EXPECT_EQ(kept["FrmMain"], 20 + 6 + 2);
    EXPECT_EQ(kept["FrmChild"], 8);
    EXPECT_EQ(kept["FrmOpt"], 2);
    EXPECT_EQ(kept["FrmConv"], 4 + 3);
    EXPECT_EQ(kept["FrmProg"], 2);
    EXPECT_EQ(kept["FrmPlay"], 2);
    EXPECT_EQ(EnglishText("FrmChild.m_aMFailedToSave"), QString("Failed to save: "));
    EXPECT_EQ(EnglishText("FrmConv.Caption"), QString("Audio converter"));
    EXPECT_EQ(EnglishText("NoSuchKey"), QString());
}

// Every shipped language file, reached through the shipped list, translates every key of the
// table; its texts keep the placeholders and the trailing blank of the English text, since
// code fills in or appends to them.
TEST(InterfaceTexts, ShippedLanguagesAreComplete)
{
    const QString program = WAVORIN_PROGRAM_DIR;
    for (const char *language : {"Deutsch", "Francais"}) {
        const QString file = FindLanguageFile(program, language);
        ASSERT_FALSE(file.isEmpty()) << language;
        InitFileStore store(InitFileStore::Mode::Plain);
        ASSERT_EQ(LoadLanguageFile(store, file), file);
        const QByteArray bytes = ReadAll(file);
        for (const QByteArray &line : bytes.split('\n')) {
            if (!line.trimmed().isEmpty())
                EXPECT_EQ(line.count('"'), 2) << language << ": " << line.constData();
        }
        for (const QString &key : InterfaceTextKeys()) {
            const QString text = store.ReadString(key, QString());
            ASSERT_FALSE(text.isEmpty()) << language << " lacks " << key.toStdString();
            const QString en = EnglishText(key);
            EXPECT_EQ(placeholders(text), placeholders(en)) << language << ": " << key.toStdString();
            EXPECT_EQ(text.endsWith(' '), en.endsWith(' ')) << language << ": " << key.toStdString();
        }
    }
}
}
