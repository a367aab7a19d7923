// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// Opening a one-hour WAV (635 MB) in a media device and reading its length, with the file's
// pages dropped from the cache before each open; and how many bytes the open read.
//   bench_audio_open
#include "audio/AudioEngine.h"
#include "audio/MediaDevice.h"

#include "audio_bench_tools.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString hour = dir.path() + QStringLiteral("/hour.wav");
    if (!MakeSilentWav(hour, qint64(3600) * 44100))
        return 1;
    std::printf("file: %lld bytes\n", static_cast<long long>(QFileInfo(hour).size()));
    // On disk, so that dropping its pages from the cache makes every open read the disk.
    const int fd = ::open(QFile::encodeName(hour).constData(), O_RDONLY);
    ::fsync(fd);
    ::close(fd);

    AudioEngine engine;
    std::vector<double> times;
    qint64 bytesRead = 0;
    qint64 length = 0;
    for (int i = 0; i < 50; ++i) {
        const int cached = ::open(QFile::encodeName(hour).constData(), O_RDONLY);
        ::posix_fadvise(cached, 0, 0, POSIX_FADV_DONTNEED);
        ::close(cached);
        const qint64 before = ProcValue("/proc/self/io", "rchar");
        QElapsedTimer clock;
        clock.start();
        MediaDevice device(engine);
        device.setFileName(hour);
        if (!device.open()) {
            std::printf("open failed: %s\n", qPrintable(device.errorText()));
            return 1;
        }
        length = device.length();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
        bytesRead = std::max(bytesRead, ProcValue("/proc/self/io", "rchar") - before);
    }
    std::sort(times.begin(), times.end());
    std::printf("length %lld ms; open and length: median %.3f ms, max %.3f ms; at most %lld bytes read\n",
                static_cast<long long>(length), times[times.size() / 2], times.back(),
                static_cast<long long>(bytesRead));
    std::printf("goal: under 50 ms\n");
    return 0;
}
