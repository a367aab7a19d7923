// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "files/SafeFile.h"

#include "FsyncWatch.h"
#include "TestFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
class SafeFileTest : public ::testing::Test
{
protected:
    QString at(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }
    static QStringList everything(const QString &folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    QTemporaryDir m_dir;
};

// What the target held each time something was flushed to the disk.
struct Flush
{
    QString path;
    QByteArray target;
};

class FlushLog
{
public:
    explicit FlushLog(const QString &target)
    {
        FsyncWatch::SetObserver([this, target](const QString &path) {
            m_flushes.push_back({path, QFileInfo::exists(target) ? ReadAll(target) : QByteArray()});
        });
    }
    ~FlushLog() { FsyncWatch::SetObserver(nullptr); }
    const std::vector<Flush> &flushes() const { return m_flushes; }

private:
    std::vector<Flush> m_flushes;
};

mode_t modeOf(const QString &path)
{
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}
} // namespace

// A new file and a replaced one hold exactly the new bytes; the replaced one keeps its
// permissions, the new one gets those the umask leaves; nothing is left beside them.
TEST_F(SafeFileTest, WriteReplacesWhole)
{
    const mode_t mask = ::umask(022);
    EXPECT_TRUE(SafeFile::Write(at("new.ini"), "fresh").ok);
    EXPECT_EQ(ReadAll(at("new.ini")), QByteArray("fresh"));
    EXPECT_EQ(modeOf(at("new.ini")), mode_t(0644));
    ::umask(mask);

    ASSERT_TRUE(WriteAll(at("old.ini"), QByteArray(5000, 'o')));
    ::chmod(QFile::encodeName(at("old.ini")).constData(), 0640);
    EXPECT_TRUE(SafeFile::Write(at("old.ini"), "short").ok);
    EXPECT_EQ(ReadAll(at("old.ini")), QByteArray("short"));
    EXPECT_EQ(modeOf(at("old.ini")), mode_t(0640));
    EXPECT_EQ(everything(m_dir.path()), QStringList({"new.ini", "old.ini"}));
}

// A write that cannot be finished fails with the system's reason and leaves the old file as
// it was, with no file beside it: a missing folder, a full disk.
TEST_F(SafeFileTest, FailedWriteKeepsOldFile)
{
    const FileResult missing = SafeFile::Write(at("no/such/folder/x.ini"), "x");
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.error, ENOENT);
    EXPECT_FALSE(missing.reason.isEmpty());

    SmallDisk disk(64 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here";
    ASSERT_TRUE(SafeFile::Write(disk.path() + "s.ini", "old").ok);
    const FileResult full = SafeFile::Write(disk.path() + "s.ini", QByteArray(200 * 1024, 'x'));
    EXPECT_FALSE(full.ok);
    EXPECT_TRUE(full.noSpace()) << full.reason.toStdString();
    EXPECT_EQ(ReadAll(disk.path() + "s.ini"), QByteArray("old"));
    EXPECT_EQ(everything(disk.path()), QStringList({"s.ini"}));
}

// Whichever way a file is replaced, its new content reaches the disk while the target still
// holds the old one, and the folder is flushed once the target holds the new: a power cut at
// any moment leaves the old file or the new one, whole, and nothing done after a replacement
// reaches the disk before it.
TEST_F(SafeFileTest, FlushesTheFileBeforeItsNameAndTheFolderAfter)
{
    SmallDisk disk(1024 * 1024);
    const QByteArray old = "old content";
    const QByteArray fresh(70000, 'n');
    struct Case
    {
        const char *name;
        bool acrossDisks;
        std::function<FileResult(const QString &from, const QString &to)> replace;
    };
    const Case cases[] = {
        {"write", false, [&](const QString &, const QString &to) { return SafeFile::Write(to, fresh); }},
        {"copy", false, [](const QString &from, const QString &to) { return SafeFile::Copy(from, to); }},
        {"move", false, [](const QString &from, const QString &to) { return SafeFile::Move(from, to); }},
        {"move to another disk", true,
         [](const QString &from, const QString &to) { return SafeFile::Move(from, to); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.acrossDisks && !disk.mounted())
            continue;
        const QString folder = c.acrossDisks ? disk.path() : at("");
        const QString target = folder + "target.wav";
        const QString from = at("finished.wav");
        ASSERT_TRUE(WriteAll(target, old));
        ASSERT_TRUE(WriteAll(from, fresh));
        std::vector<Flush> flushes;
        {
            FlushLog log(target);
            ASSERT_TRUE(c.replace(from, target).ok);
            flushes = log.flushes();
        }
        EXPECT_EQ(ReadAll(target), fresh);
        const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
        ASSERT_FALSE(flushes.empty());
        // The new content, under another name, flushed while the target was the old file.
        const auto file = std::find_if(flushes.begin(), flushes.end(), [&](const Flush &f) {
            return f.path != canonicalFolder && f.path != QFileInfo(target).canonicalFilePath();
        });
        ASSERT_NE(file, flushes.end());
        EXPECT_EQ(file->target, old);
        // The folder last, once the target was the new file.
        EXPECT_EQ(flushes.back().path, canonicalFolder);
        EXPECT_EQ(flushes.back().target, fresh);
        EXPECT_EQ(everything(folder).filter("target").size(), 1);
        QFile::remove(target);
        QFile::remove(from);
    }
}

// A file that takes no other file's place goes without a flush, unless the caller is about to
// delete what it came from: only a flush that protects something is paid for.
TEST_F(SafeFileTest, FlushesOnlyWhatProtectsData)
{
    struct Case
    {
        const char *name;
        bool targetExists;
        Durable durable;
        bool flushed;
    };
    const Case cases[] = {
        {"new file", false, Durable::WhenReplacing, false},
        {"new file, source deleted next", false, Durable::Always, true},
        {"replaced file", true, Durable::WhenReplacing, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        using Replace = std::function<FileResult(const QString &, const QString &)>;
        const std::pair<const char *, Replace> ways[] = {
            {"write", [&](const QString &, const QString &to) { return SafeFile::Write(to, "new", c.durable); }},
            {"copy", [&](const QString &from, const QString &to) { return SafeFile::Copy(from, to, c.durable); }},
            {"move", [&](const QString &from, const QString &to) { return SafeFile::Move(from, to, c.durable); }},
        };
        for (const auto &[way, replace] : ways) {
            SCOPED_TRACE(way);
            const QString target = at("target.mp3");
            QFile::remove(target);
            if (c.targetExists)
                ASSERT_TRUE(WriteAll(target, "old"));
            ASSERT_TRUE(WriteAll(at("result.mp3"), "new"));
            std::vector<Flush> flushes;
            {
                FlushLog log(target);
                ASSERT_TRUE(replace(at("result.mp3"), target).ok);
                flushes = log.flushes();
            }
            EXPECT_EQ(ReadAll(target), QByteArray("new"));
            EXPECT_EQ(!flushes.empty(), c.flushed);
        }
    }
}

// A move to another disk copies the file beside the target and removes it only once the copy
// has taken the target's name; a copy that cannot fit is not tried, and both files stay.
TEST_F(SafeFileTest, MoveToAnotherDisk)
{
    SmallDisk disk(64 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here";
    ASSERT_TRUE(WriteAll(at("small.wav"), QByteArray(1000, 's')));
    EXPECT_TRUE(SafeFile::Move(at("small.wav"), disk.path() + "small.wav").ok);
    EXPECT_FALSE(QFileInfo::exists(at("small.wav")));
    EXPECT_EQ(ReadAll(disk.path() + "small.wav"), QByteArray(1000, 's'));

    ASSERT_TRUE(WriteAll(at("big.wav"), QByteArray(200 * 1024, 'b')));
    ASSERT_TRUE(WriteAll(disk.path() + "big.wav", "old"));
    const FileResult full = SafeFile::Move(at("big.wav"), disk.path() + "big.wav");
    EXPECT_FALSE(full.ok);
    EXPECT_TRUE(full.noSpace());
    EXPECT_EQ(QFileInfo(at("big.wav")).size(), 200 * 1024);
    EXPECT_EQ(ReadAll(disk.path() + "big.wav"), QByteArray("old"));
    EXPECT_EQ(everything(disk.path()), QStringList({"big.wav", "small.wav"}));
}

// The copy into a new file: exact, never over a file that exists, and gone when it failed.
TEST_F(SafeFileTest, CopyNew)
{
    QByteArray bytes(3 * 1024 * 1024 + 17, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 13);
    ASSERT_TRUE(WriteAll(at("source"), bytes));
    EXPECT_EQ(FileCopy::CopyNew(at("source"), at("copy")), 0);
    EXPECT_EQ(ReadAll(at("copy")), bytes);

    EXPECT_EQ(FileCopy::CopyNew(at("source"), at("copy")), EEXIST);
    EXPECT_EQ(ReadAll(at("copy")), bytes);
    EXPECT_NE(FileCopy::CopyNew(at("missing"), at("copy2")), 0);
    QDir().mkpath(at("folder"));
    EXPECT_NE(FileCopy::CopyNew(at("folder"), at("copy3")), 0);
    EXPECT_EQ(everything(m_dir.path()), QStringList({"copy", "source"}));
}
