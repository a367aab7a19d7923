// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// A separate process for the media device's tests that cannot run inside the test program:
//   record FILE    records into FILE and prints the recorded milliseconds every 50 ms, until
//                  it is killed;
//   nodevice FILE  opens FILE, tries to play and to record, and prints what failed and why.
#include "audio/AudioEngine.h"
#include "audio/MediaDevice.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QByteArray mode = argv[1];
    AudioEngine engine;
    MediaDevice device(engine);
    device.setFileName(QString::fromLocal8Bit(argv[2]));
    if (!device.open()) {
        std::printf("open failed: %s\n", qPrintable(device.errorText()));
        return 1;
    }
    if (mode == "nodevice") {
        const bool played = device.play();
        std::printf("play %s: %s\n", played ? "ok" : "failed", qPrintable(device.errorText()));
        const bool recorded = device.startRecording();
        std::printf("record %s: %s\n", recorded ? "ok" : "failed", qPrintable(device.errorText()));
        return played || recorded ? 1 : 0;
    }
    if (mode != "record" || !device.startRecording()) {
        std::printf("record failed: %s\n", qPrintable(device.errorText()));
        return 1;
    }
    QTimer report;
    QObject::connect(&report, &QTimer::timeout, [&] {
        std::printf("%lld\n", static_cast<long long>(device.length()));
        std::fflush(stdout);
    });
    report.start(50);
    return app.exec();
}
