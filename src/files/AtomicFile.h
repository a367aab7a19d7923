// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QByteArray>
#include <QString>

namespace AtomicFile {
/// Replaces the file at path with bytes so that a crash, a kill or a full disk never leaves it
/// cut short: the bytes go to a new file beside it, which takes the old one's name only when
/// it is complete.
/// A symbolic link at path stays a link: the file it leads to is the one replaced.
/// Returns false (the old file untouched, no stray file left) when any step fails.
bool Write(const QString &path, const QByteArray &bytes);
}
