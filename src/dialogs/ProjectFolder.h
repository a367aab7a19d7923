// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QString>

/// What the options window's project folder field holds, as far as new recordings care.
enum class ProjectFolderCheck {
    Usable,      ///< an existing folder, given from the root, that this program can write into
    Missing,     ///< empty, or nothing exists there
    Relative,    ///< not a path from the root: it would depend on the folder the program runs in
    NotAFolder,  ///< a file
    NotWritable, ///< a folder in which no file can be created
};

/// Looks at the project folder text. Writing is tried for real (a hidden file is created and
/// removed), since the permission bits do not tell it for every user and every file system.
ProjectFolderCheck CheckProjectFolder(const QString &text);

/// What is wrong with a project folder beyond its being missing, in a sentence for the user;
/// empty for a usable or a missing folder.
QString ProjectFolderProblem(ProjectFolderCheck check);

/// The project folder text for a folder chosen in the folder browser: the root "/" as it is,
/// any other folder with exactly one "/" at its end.
QString ChosenProjectFolder(const QString &path);
