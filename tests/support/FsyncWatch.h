// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// Watches the fsync calls of the program's code in a test executable: each call is reported
// with the path of the file or folder it flushes, and then flushes as usual. A test that
// links FsyncWatch.cpp sees when data is made durable relative to the renames around it,
// which no power cut in a test could show.
#pragma once

#include <QString>

#include <functional>

namespace FsyncWatch {
/// Called before every flush, on the thread that flushes; empty: nobody watches.
void SetObserver(std::function<void(const QString &path)> observer);
}
