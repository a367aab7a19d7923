// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// Small helpers of the media device's benchmarks.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

/// CPU seconds (user and system, every thread) the process has used.
inline double CpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec)
           + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

/// A value from /proc/self/status ("VmRSS") or /proc/self/io ("rchar"), as a number.
inline qint64 ProcValue(const char *file, const QByteArray &key)
{
    QFile f(QString::fromLatin1(file));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

/// Runs the event loop for ms milliseconds, calling tick every 50 ms as a document's timers do.
template<typename Tick>
void RunFor(int ms, Tick tick)
{
    QEventLoop loop;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, tick);
    timer.start(50);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

/// Writes a plain 16-bit stereo 44.1 kHz WAV header for frames frames and makes the file that
/// long without writing the samples (a sparse file of silence).
inline bool MakeSilentWav(const QString &path, qint64 frames)
{
    const std::uint32_t data = std::uint32_t(frames * 4);
    unsigned char h[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                           16, 0, 0, 0, 1, 0, 2, 0, 0x44, 0xAC, 0, 0, 0x10, 0xB1, 0x02, 0,
                           4, 0, 16, 0, 'd', 'a', 't', 'a', 0, 0, 0, 0};
    const std::uint32_t riff = data + 36;
    std::memcpy(h + 4, &riff, 4);
    std::memcpy(h + 40, &data, 4);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(reinterpret_cast<const char *>(h), 44) != 44)
        return false;
    return f.resize(44 + qint64(data));
}
