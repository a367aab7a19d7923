// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "storage/InstallationRecord.h"

#include "TestFolders.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class InstallationRecordTest : public ::testing::Test
{
protected:
    QString common() const { return m_dir.path() + QStringLiteral("/"); }
    QString record() const { return common() + QStringLiteral("Pellmore/Wavorin/Installation.ini"); }
    QTemporaryDir m_dir;
    const QDateTime m_when{QDate(2024, 3, 9), QTime(14, 5, 7)};
};

// The first start writes the five entries in order, byte for byte.
TEST_F(InstallationRecordTest, FirstStartWritesFiveEntries)
{
    WriteInstallationRecord("/opt/wavorin/", common(), m_when);
    EXPECT_EQ(ReadAll(record()),
              QByteArray("InstallationDirectory=\"/opt/wavorin/\"\r\nLanguageFile=\"Languages.ini\"\r\n"
                         "IniFile=\"Wavorin.ini\"\r\nVersion=\"Version 1.750 (12.09.2018)\"\r\n"
                         "InstallDate=\"2024-03-09 14:05:07\"\r\n"));
}

// A record of this version stays untouched, even one holding only the version.
TEST_F(InstallationRecordTest, SameVersionIsLeftAlone)
{
    QDir().mkpath(common() + "Pellmore/Wavorin");
    const QByteArray only = "Version=\"Version 1.750 (12.09.2018)\"\r\n";
    WriteAll(record(), only);
    WriteInstallationRecord("/opt/wavorin/", common(), m_when);
    EXPECT_EQ(ReadAll(record()), only);
}

// Another version, no version, or an unreadable record is replaced completely.
TEST_F(InstallationRecordTest, OtherVersionIsReplaced)
{
    QDir().mkpath(common() + "Pellmore/Wavorin");
    for (const QByteArray &old : {QByteArray("Version=\"Version 1.700\"\r\nExtra=\"x\"\r\n"),
                                  QByteArray("Extra=\"x\"\r\n"), QByteArray()}) {
        WriteAll(record(), old);
        WriteInstallationRecord("/p/", common(), m_when);
        const QByteArray now = ReadAll(record());
        EXPECT_TRUE(now.startsWith("InstallationDirectory=\"/p/\"\r\n")) << old.constData();
        EXPECT_FALSE(now.contains("Extra")) << old.constData();
    }
}

// A folder that cannot be created leaves no record and no error.
TEST_F(InstallationRecordTest, UnwritableFolderIsSilent)
{
    WriteAll(common() + "Pellmore", "a file where the folder should be");
    WriteInstallationRecord("/p/", common(), m_when);
    EXPECT_FALSE(QFile::exists(record()));
}
}
