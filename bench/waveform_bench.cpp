// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// Building the waveform of a one-hour WAV (44.1 kHz, 16 bit, stereo, a tone): time of the one
// streaming pass, and how far the process's peak memory grows over it.
//   bench_waveform [minutes]
#include "audio/SoundLevels.h"

#include "audio_bench_tools.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {
// A tone written for real, so that every block is read from the page cache, not from a hole.
bool MakeToneWav(const QString &path, qint64 frames)
{
    if (!MakeSilentWav(path, frames))
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite) || !f.seek(44))
        return false;
    std::vector<qint16> block(size_t(44100) * 2);
    for (size_t i = 0; i < block.size(); i += 2)
        block[i] = block[i + 1] = qint16(16000 * std::sin(double(i / 2) * 2 * M_PI * 440 / 44100));
    for (qint64 done = 0; done < frames; done += 44100) {
        const qint64 n = std::min<qint64>(44100, frames - done);
        if (f.write(reinterpret_cast<const char *>(block.data()), n * 4) != n * 4)
            return false;
    }
    return true;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int minutes = argc > 1 ? std::atoi(argv[1]) : 60;
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/hour.wav");
    if (!MakeToneWav(path, qint64(minutes) * 60 * 44100))
        return 1;
    std::printf("%d min, 44.1 kHz 16-bit stereo tone (%lld MB), file in the page cache\n", minutes,
                static_cast<long long>(QFileInfo(path).size() >> 20));
    for (int run = 0; run < 3; ++run) {
        const qint64 peakBefore = ProcValue("/proc/self/status", "VmHWM");
        const qint64 rssBefore = ProcValue("/proc/self/status", "VmRSS");
        Waveform wave;
        QString error;
        QElapsedTimer clock;
        clock.start();
        if (!Waveform::Build(path, &wave, nullptr, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        std::printf("run %d: %7.1f ms, %zu columns, peak memory +%lld kB (RSS before %lld kB)\n", run + 1, ms,
                    wave.columns().size(),
                    static_cast<long long>(ProcValue("/proc/self/status", "VmHWM") - peakBefore),
                    static_cast<long long>(rssBefore));
    }
    std::printf("goal: under 1000 ms, memory within 5 MB\n");
    return 0;
}
