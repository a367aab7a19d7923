// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// Resident memory while one media device records: after 10 s and after the whole run (120 s
// unless told otherwise). Records in real time from the virtual card, or from the sound server
// named by PULSE_SERVER with "pulse".
//   bench_audio_memory [virtual|pulse] [seconds]
#include "audio/AudioEngine.h"
#include "audio/MediaDevice.h"

#include "audio_bench_tools.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bool pulse = argc > 1 && qstrcmp(argv[1], "pulse") == 0;
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 120;
    if (pulse)
        qunsetenv("WAVORIN_AUDIO");
    else
        qputenv("WAVORIN_AUDIO", "virtual");
    QTemporaryDir dir;
    const QString take = dir.path() + QStringLiteral("/take.wav");
    if (!QFile::copy(QStringLiteral(WAVORIN_PROGRAM_DIR "bin/main.wav"), take))
        return 1;
    AudioEngine engine;
    MediaDevice device(engine);
    device.setFileName(take);
    if (!device.open() || !device.startRecording()) {
        std::printf("recording failed: %s\n", qPrintable(device.errorText()));
        return 1;
    }
    const auto poll = [&] {
        device.position();
        device.length();
    };
    RunFor(10000, poll);
    const qint64 at10 = ProcValue("/proc/self/status", "VmRSS");
    std::printf("%s, after  10 s: resident %lld kB, recorded %lld ms\n", pulse ? "sound server" : "virtual card",
                static_cast<long long>(at10), static_cast<long long>(device.length()));
    RunFor((seconds - 10) * 1000, poll);
    const qint64 atEnd = ProcValue("/proc/self/status", "VmRSS");
    qint64 sideBytes = 0;
    for (const QFileInfo &f : QDir(dir.path()).entryInfoList(QDir::Files | QDir::Hidden))
        sideBytes = std::max(sideBytes, f.size());
    std::printf("%s, after %3d s: resident %lld kB, recorded %lld ms, side file %lld kB\n",
                pulse ? "sound server" : "virtual card", seconds, static_cast<long long>(atEnd),
                static_cast<long long>(device.length()), static_cast<long long>(sideBytes / 1024));
    std::printf("growth: %lld kB (goal: under 1024 kB)\n", static_cast<long long>(atEnd - at10));
    device.close();
    return 0;
}
