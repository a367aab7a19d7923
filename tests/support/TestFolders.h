// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <thread>

#include "QtPrinters.h"

/// A throw-away installation for one test: a program folder that mirrors the built one
/// (links, so the real tools run), and empty per-user and all-users data folders, which the
/// program is pointed at through XDG_DATA_HOME and WAVORIN_COMMON_DATA_DIR.
class TestInstallation
{
public:
    /// leaveOut: files of the program folder not to mirror, such as "bin/oggdec".
    explicit TestInstallation(const QStringList &leaveOut = {});
    ~TestInstallation();

    QString root() const { return m_dir.path() + QLatin1Char('/'); }
    QString programFolder() const { return root() + QStringLiteral("program/"); }
    QString userData() const { return root() + QStringLiteral("user/"); }
    QString commonData() const { return root() + QStringLiteral("common/"); }
    /// The per-user storage folder the program uses without "SavePath.ini".
    QString storageFolder() const { return userData() + QStringLiteral("Pellmore/Wavorin/"); }
    QString settingsFile() const { return storageFolder() + QStringLiteral("Wavorin.ini"); }
    QString installationRecord() const
    {
        return commonData() + QStringLiteral("Pellmore/Wavorin/Installation.ini");
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldUser;
    QByteArray m_oldCommon;
};

QByteArray ReadAll(const QString &path);
bool WriteAll(const QString &path, const QByteArray &bytes);

/// A tmpfs of a given size mounted on a temporary folder, for tests of a full disk.
/// mounted() is false where the test may not mount file systems.
class SmallDisk
{
public:
    explicit SmallDisk(qint64 bytes);
    ~SmallDisk();
    bool mounted() const { return m_mounted; }
    QString path() const { return m_dir.path() + QLatin1Char('/'); }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

/// A named pipe in a file's place. Whoever opens it for reading and waits for a writer gets
/// one: a thread writes content into it as soon as a reader has it open, so code that waits on
/// the pipe reads content (and a test sees that) instead of hanging.
class PipeWithWriter
{
public:
    PipeWithWriter(const QString &path, const QByteArray &content);
    ~PipeWithWriter();
    bool made() const { return m_made; }

private:
    QString m_path;
    QByteArray m_content;
    bool m_made = false;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

/// Runs the event loop until pred is true or timeoutMs passed; returns pred's last value.
bool WaitFor(const std::function<bool()> &pred, int timeoutMs = 5000);
