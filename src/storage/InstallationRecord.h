// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QDateTime>
#include <QString>

/// The version text of this program, also shown by the about box.
inline constexpr const char *kVersionText = "Version 1.750 (12.09.2018)";
/// The version number the update page is asked about.
inline constexpr const char *kVersionNumber = "1.750";

/// Leaves a record of the installation in commonFolder + "Pellmore/Wavorin/Installation.ini",
/// once per version: a record of this version stays byte for byte as it is. Failures are silent.
void WriteInstallationRecord(const QString &programFolder, const QString &commonFolder,
                             const QDateTime &now = QDateTime::currentDateTime());
