// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// CPU used by the whole program (every thread, the sound server's client included) while one
// media device plays or records, with a document's 50 ms look at position and length. On the
// virtual card, and on the sound server named by PULSE_SERVER when it is set.
//   bench_audio_cpu [seconds]
#include "audio/AudioEngine.h"
#include "audio/MediaDevice.h"

#include "audio_bench_tools.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {
// Writes seconds of a 440 Hz tone at amplitude 8000, with the same sample on both channels. With
// seconds 0 the loop writes nothing, so main gets a WAV header with no frames as the file to
// record into.
bool MakeTone(const QString &path, int seconds)
{
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file)
        return false;
    // One second of interleaved stereo, 44100 frames of two shorts, filled once and written
    // seconds times.
    std::vector<short> second(44100 * 2);
    for (int i = 0; i < 44100; ++i)
        second[size_t(2 * i)] = second[size_t(2 * i + 1)] = short(8000 * std::sin(2 * M_PI * 440 * i / 44100.0));
    for (int s = 0; s < seconds; ++s)
        sf_writef_short(file, second.data(), 44100);
    return sf_close(file) == 0;
}

// Percent of one core over the measured stretch: CPU seconds used, divided by wall seconds, times
// 100. For example, 0.15 CPU seconds over 10 wall seconds gives 1.5. The first second runs the
// loop without being counted.
double Measure(MediaDevice &device, int seconds)
{
    RunFor(1000, [&] { device.position(); }); // settle
    const double cpu = CpuSeconds();
    QElapsedTimer clock;
    clock.start();
    RunFor(seconds * 1000, [&] {
        device.position();
        device.length();
        device.mode();
    });
    return 100.0 * (CpuSeconds() - cpu) / (double(clock.nsecsElapsed()) / 1e9);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    QTemporaryDir dir;
    const QString tone = dir.path() + QStringLiteral("/tone.wav");
    const QString take = dir.path() + QStringLiteral("/take.wav");
    // The tone is three seconds longer than the measurement, so playback still runs through the
    // one-second settle and all the measured seconds.
    if (!MakeTone(tone, seconds + 3) || !MakeTone(take, 0))
        return 1;

    // An empty name stands for the sound server; for it WAVORIN_AUDIO is unset instead of set.
    std::vector<QByteArray> cards{"virtual"};
    if (!qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        cards.push_back(QByteArray());
    else
        std::printf("PULSE_SERVER is not set: the sound server is not measured\n");
    std::printf("%d s for each measurement\n", seconds);
    {
        // A baseline with no device: two seconds of the event loop, divided by the nominal two
        // seconds rather than a measured wall time.
        const double cpu = CpuSeconds();
        RunFor(2000, [] {});
        std::printf("%-28s %5.2f %% of one core\n", "idle", 100.0 * (CpuSeconds() - cpu) / 2.0);
    }
    AudioEngine engine;
    for (const QByteArray &card : cards) {
        if (card.isEmpty())
            qunsetenv("WAVORIN_AUDIO");
        else
            qputenv("WAVORIN_AUDIO", card);
        const char *name = card.isEmpty() ? "sound server" : "virtual card";
        for (const bool recording : {false, true}) {
            // Each run makes a new device on the one shared engine after the card variable is set,
            // and the device is destroyed at the end of the iteration.
            MediaDevice device(engine);
            device.setFileName(recording ? take : tone);
            if (!device.open() || !(recording ? device.startRecording() : device.play())) {
                std::printf("%s: %s failed: %s\n", name, recording ? "recording" : "playback",
                            qPrintable(device.errorText()));
                continue;
            }
            std::printf("%-14s %-13s %5.2f %% of one core\n", name, recording ? "recording" : "playing",
                        Measure(device, seconds));
        }
    }
    std::printf("goal: under 2 %% of one core\n");
    return 0;
}
