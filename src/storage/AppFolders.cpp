// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "storage/AppFolders.h"

#include "files/ByteText.h"
#include "files/FileTools.h"
#include "storage/InitFileStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include <pwd.h>
#include <unistd.h>

#include <vector>

QString WithTrailingSlash(const QString &path)
{
    QString p = path;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    if (!p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}

QString HomeFolder()
{
    const QString home = qEnvironmentVariable("HOME");
    if (!home.isEmpty() && QDir::isAbsolutePath(home))
        return WithTrailingSlash(home);
    // Without HOME (a service, "env -i"), the toolkit would answer "/"; the account's own
    // entry knows better.
    struct passwd entry {};
    struct passwd *found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found
        && found->pw_dir && found->pw_dir[0] == '/')
        return WithTrailingSlash(TextFromBytes(found->pw_dir));
    return QStringLiteral("/");
}

QString PerUserDataFolder()
{
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return WithTrailingSlash(xdg);
    return HomeFolder() + QStringLiteral(".local/share/");
}

void KeepToolkitSettingsIn(const QString &storageFolder)
{
    // The toolkit's file dialogs keep their last folder, history and column widths in the
    // user's settings of the "QtProject" organisation (~/.config/QtProject.conf), written
    // whenever a dialog is destroyed. They belong with the program's own settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, storageFolder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, storageFolder);
}

QString CommonDataFolder()
{
    const QString dir = qEnvironmentVariable("WAVORIN_COMMON_DATA_DIR");
    return WithTrailingSlash(dir.isEmpty() ? QStringLiteral("/var/lib") : dir);
}

AppFolders ResolveAppFolders(const QString &programFolder)
{
    AppFolders folders;
    folders.program = WithTrailingSlash(programFolder);

    InitFileStore savePath(InitFileStore::Mode::Plain);
    if (savePath.Load(folders.program + QStringLiteral("SavePath.ini"))) {
        const QString named = savePath.ReadString(QStringLiteral("ApplicationStorage"), QString());
        if (!named.isEmpty()) {
            const QString absolute = QDir::isAbsolutePath(named)
                                         ? named
                                         : folders.program + named;
            if (FolderExists(absolute)) {
                folders.storage = WithTrailingSlash(QDir::cleanPath(QFileInfo(absolute).absoluteFilePath()));
                return folders;
            }
        }
    }

    // The XDG base folder is the platform's own and may not exist yet on a fresh account;
    // below it the program creates its folders one level at a time.
    const QString base = PerUserDataFolder();
    QDir().mkpath(base);
    QString folder = base + QStringLiteral("Pellmore/");
    CreateFolder(folder);
    folder += QStringLiteral("Wavorin/");
    CreateFolder(folder);
    folders.storage = folder;
    folders.storageIsPerUser = true;
    return folders;
}

QStringList RequiredToolFiles()
{
    return {QStringLiteral("bin/main.wav"), QStringLiteral("bin/lame"), QStringLiteral("bin/ffmpeg"),
            QStringLiteral("bin/oggenc"), QStringLiteral("bin/oggdec")};
}

QString FirstMissingToolFile(const QString &programFolder)
{
    for (const QString &file : RequiredToolFiles()) {
        if (!QFileInfo::exists(programFolder + file))
            return file;
    }
    return QString();
}
