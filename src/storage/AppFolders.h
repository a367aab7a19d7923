// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QString>

/// The folders the program works in. Every folder path ends in "/".
struct AppFolders
{
    QString program;   ///< folder of the executable
    QString storage;   ///< settings file and temporary files
    bool storageIsPerUser = false; ///< no valid "SavePath.ini": the per-user folder is in use

    QString settingsFile() const { return storage + QStringLiteral("Wavorin.ini"); }
    QString tempFolder() const { return storage + QStringLiteral("Temp_Files/"); }
    QString defaultProjectFolder() const { return storage + QStringLiteral("Recording/"); }
    QString binFolder() const { return program + QStringLiteral("bin/"); }
    QString licenseFile() const { return program + QStringLiteral("License.txt"); }
    QString changesFile() const { return program + QStringLiteral("ReadMe.txt"); }
};

/// The user's home folder: $HOME, or without it the account's entry in the password
/// database. Ends in "/".
QString HomeFolder();
/// Per-user data folder: $XDG_DATA_HOME, or ~/.local/share. Ends in "/".
QString PerUserDataFolder();
/// Makes the settings the toolkit keeps for itself (the file dialogs' state) go to the storage
/// folder instead of the user's configuration folder, so the program writes nothing outside
/// its own folders.
void KeepToolkitSettingsIn(const QString &storageFolder);
/// All-users data folder: $WAVORIN_COMMON_DATA_DIR, or /var/lib. Ends in "/".
QString CommonDataFolder();

/// Finds the storage folder for a program folder: the folder "SavePath.ini" names when it
/// exists (relative names count from the program folder), otherwise the per-user folder
/// "Pellmore/Wavorin/", created one level at a time.
AppFolders ResolveAppFolders(const QString &programFolder);

/// Makes a folder path end in exactly one "/".
QString WithTrailingSlash(const QString &path);

/// The five files of bin/ the program cannot run without, in the order they are checked.
QStringList RequiredToolFiles();
/// The first required file missing from the program folder's bin/, or empty when all exist.
QString FirstMissingToolFile(const QString &programFolder);
