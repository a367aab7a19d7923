// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "files/FileTools.h"

#include "files/ByteText.h"
#include "files/TemporaryFiles.h"

#include "TestFolders.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
class FileToolsTest : public ::testing::Test
{
protected:
    QString at(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }
    void touch(const QString &name, const QByteArray &bytes = "x") { WriteAll(at(name), bytes); }

    // The paths a walk reports, without folder, sorted (the listing order is the file system's).
    QStringList walk(const WalkSpec &base)
    {
        WalkSpec spec = base;
        spec.Folder = m_dir.path() + QLatin1Char('/');
        FileTools tools;
        tools.Configure(spec);
        QStringList found;
        QString path;
        QDateTime time;
        qint64 size = 0;
        for (bool more = tools.FirstEntry(path, time, size); more; more = tools.NextEntry(path, time, size)) {
            if (!path.isEmpty())
                found << path.mid(spec.Folder.size());
        }
        found.sort();
        return found;
    }

    QTemporaryDir m_dir;
};

// Copying onto itself, onto a longer file, and large files in many blocks.
TEST_F(FileToolsTest, CopyFileData)
{
    touch("self", "keep me");
    EXPECT_TRUE(FileTools::CopyFileData(at("self"), at("self")));
    EXPECT_EQ(ReadAll(at("self")), QByteArray("keep me"));
    EXPECT_TRUE(FileTools::CopyFileData(at("self"), at("./self")));
    EXPECT_EQ(ReadAll(at("self")), QByteArray("keep me"));

    touch("long", QByteArray(50000, 'L'));
    EXPECT_TRUE(FileTools::CopyFileData(at("self"), at("long")));
    EXPECT_EQ(ReadAll(at("long")), QByteArray("keep me"));

    QByteArray big(20480 * 3 + 17, '\0');
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i * 7);
    touch("big", big);
    EXPECT_TRUE(FileTools::CopyFileData(at("big"), at("big-copy")));
    EXPECT_EQ(ReadAll(at("big-copy")), big);

    EXPECT_FALSE(FileTools::CopyFileData(at("missing"), at("x")));
    EXPECT_FALSE(QFile::exists(at("x")));
    EXPECT_FALSE(FileTools::CopyFileData(at("self"), at("no/such/folder/x")));
}

// A copy onto a full disk reports failure.
TEST_F(FileToolsTest, CopyOntoFullDiskFails)
{
    SmallDisk disk(32 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here";
    touch("big", QByteArray(100 * 1024, 'b'));
    EXPECT_FALSE(FileTools::CopyFileData(at("big"), disk.path() + "big"));
}

// Free space is that of the disk a path lies on, also for a path that does not exist yet,
// and shrinks as the disk fills.
TEST_F(FileToolsTest, FreeSpace)
{
    SmallDisk disk(256 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here";
    const qint64 empty = FreeSpaceOf(disk.path());
    EXPECT_EQ(empty, 256 * 1024);
    EXPECT_EQ(FreeSpaceOf(disk.path() + "not/yet/there.wav"), empty);
    ASSERT_TRUE(WriteAll(disk.path() + "a", QByteArray(100 * 1024, 'a')));
    EXPECT_EQ(FreeSpaceOf(disk.path() + "a"), empty - 100 * 1024);
    EXPECT_GT(FreeSpaceOf(at("")), 256 * 1024);
}

// Size and date of present, empty and missing files.
TEST_F(FileToolsTest, SizeAndDate)
{
    touch("empty", QByteArray());
    touch("five", "12345");
    EXPECT_EQ(FileSizeOf(at("missing")), -1);
    EXPECT_EQ(FileSizeOf(at("empty")), 0);
    EXPECT_EQ(FileSizeOf(at("five")), 5);
    EXPECT_EQ(FileDateText(at("missing")), QString());
    const QString date = FileDateText(at("five"));
    EXPECT_EQ(date.size(), 19);
    EXPECT_EQ(date, QFileInfo(at("five")).lastModified().toString("yyyy-MM-dd HH:mm:ss"));
    EXPECT_TRUE(FolderExists(m_dir.path()));
    EXPECT_FALSE(FolderExists(at("five")));
    EXPECT_FALSE(FolderExists(at("missing")));
    EXPECT_FALSE(FolderExists(QString()));
}

// Extension lists match whole extensions, ignoring case, at their first occurrence.
TEST_F(FileToolsTest, ExtensionFilter)
{
    for (const char *name : {"a.wvthm", "b.WVTHM", "c.wvthm.bak", "d.wvth", ".wvthm", "noext"})
        touch(name);
    WalkSpec spec;
    spec.ExtensionList = ".wvthm";
    EXPECT_EQ(walk(spec), QStringList({"a.wvthm", "b.WVTHM"}));

    for (const char *name : {"x.mp", "y.mp3", "z.wav"})
        touch(name);
    spec.ExtensionList = ".mp3;.mp;";
    EXPECT_EQ(walk(spec), QStringList({"y.mp3"}));
    spec.ExtensionList = ".wav;.mp3";
    EXPECT_EQ(walk(spec), QStringList({"y.mp3", "z.wav"}));
}

// Name filters are literal text; size bounds apply only with SizeFilter; dot files never pass.
TEST_F(FileToolsTest, NameAndSizeFilters)
{
    touch("Notes.TXT", "12");
    touch("a*.txt", "1234");
    touch(".hidden.txt", "1");
    WalkSpec spec;
    spec.NameFilter = "*.txt";
    EXPECT_EQ(walk(spec), QStringList({"a*.txt"}));
    spec.NameFilter = "notes";
    EXPECT_EQ(walk(spec), QStringList({"Notes.TXT"}));
    spec.NameFilter = "*";
    EXPECT_EQ(walk(spec), QStringList({"Notes.TXT", "a*.txt"}));
    spec.MinSize = 3;
    EXPECT_EQ(walk(spec).size(), 2); // bounds ignored without SizeFilter
    spec.SizeFilter = true;
    EXPECT_EQ(walk(spec), QStringList({"a*.txt"}));
    spec.MinSize = -1;
    spec.MaxSize = 2;
    EXPECT_EQ(walk(spec), QStringList({"Notes.TXT"}));
}

// Without recursion subfolders are not entered; with it their files follow.
TEST_F(FileToolsTest, RecursionAndFolders)
{
    touch("top.wvthm");
    QDir().mkpath(at("sub/deeper"));
    touch("sub/inner.wvthm");
    touch("sub/deeper/deep.wvthm");
    WalkSpec spec;
    spec.ExtensionList = ".wvthm";
    EXPECT_EQ(walk(spec), QStringList({"top.wvthm"}));
    spec.Recursive = true;
    EXPECT_EQ(walk(spec), QStringList({"sub/deeper/deep.wvthm", "sub/inner.wvthm", "top.wvthm"}));
}

// An empty folder yields no paths; a missing one ends the walk at once.
TEST_F(FileToolsTest, EmptyAndMissingFolders)
{
    EXPECT_TRUE(walk(WalkSpec()).isEmpty());
    FileTools tools;
    WalkSpec spec;
    spec.Folder = at("missing/");
    tools.Configure(spec);
    QString path;
    QDateTime time;
    qint64 size = 0;
    EXPECT_FALSE(tools.FirstEntry(path, time, size));
    EXPECT_TRUE(path.isEmpty());
}
}

namespace {
// Names that are not UTF-8 (a Latin-1 file from an old disk) keep their bytes through the
// walk, so the path it finds can be sized, dated, created and deleted again.
TEST(FileToolsNames, NonUtf8NamesKeepTheirBytes)
{
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path()) + '/';
    const QByteArray file = root + "M\xFCller.wav";
    WriteAll(dir.path() + "/plain.wav", "12345");
    {
        const int fd = ::open(file.constData(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "abc", 3), 3);
        ::close(fd);
    }
    WalkSpec spec;
    spec.Folder = dir.path() + '/';
    FileTools tools;
    tools.Configure(spec);
    QStringList found;
    QString path;
    QDateTime time;
    qint64 size = 0;
    for (bool more = tools.FirstEntry(path, time, size); more; more = tools.NextEntry(path, time, size)) {
        if (path.contains("ller.wav"))
            found << path;
    }
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(FileSystemName(found.first()), file);
    EXPECT_EQ(FileSizeOf(found.first()), 3);
    EXPECT_FALSE(FileDateText(found.first()).isEmpty());

    const QString folder = TextFromBytes(root + "Aufnahmen \xE9t\xE9/");
    CreateFolder(folder);
    EXPECT_TRUE(FolderExists(folder));
    struct stat st {};
    EXPECT_EQ(::stat((root + "Aufnahmen \xE9t\xE9").constData(), &st), 0);

    DeleteFilesInFolder(spec.Folder);
    EXPECT_NE(::access(file.constData(), F_OK), 0);
    ::rmdir((root + "Aufnahmen \xE9t\xE9").constData());
}
}
