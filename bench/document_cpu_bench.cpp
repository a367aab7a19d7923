// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// CPU used by the whole program while one document window plays or records: the main window,
// the document's 50 ms timers with their label, bar and picture updates (painted on the
// offscreen platform), and its media device on the virtual card.
//   bench_document_cpu [seconds]
#include "audio/MediaDevice.h"
#include "audio/ui/SoundViews.h"
#include "audio/ui/TFrmAudio.h"
#include "shell/ui/TFrmMain.h"

#include "audio_bench_tools.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {
/// Percent of one core the process used over the next seconds, the document's own timers
/// doing the work.
double Measure(int seconds)
{
    RunFor(1000, [] {}); // settle
    const double cpu = CpuSeconds();
    QElapsedTimer clock;
    clock.start();
    RunFor(seconds * 1000, [] {});
    return 100.0 * (CpuSeconds() - cpu) / (double(clock.nsecsElapsed()) / 1e9);
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("WAVORIN_AUDIO", "virtual");
    QTemporaryDir dir;
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path() + QStringLiteral("/user")));
    qputenv("WAVORIN_COMMON_DATA_DIR", QFile::encodeName(dir.path() + QStringLiteral("/common")));
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    const QString sound = dir.path() + QStringLiteral("/sound.wav");
    // Silence costs the player what a tone costs.
    if (!MakeSilentWav(sound, qint64(seconds + 3) * 44100))
        return 1;

    TFrmMain main(QStringLiteral(WAVORIN_PROGRAM_DIR), {});
    main.show();
    std::printf("%d s for each measurement, virtual card, offscreen windows\n", seconds);
    std::printf("%-24s %5.2f %% of one core\n", "idle, one new document", Measure(2));

    TFrmAudio *d = main.NewDocumentWindow(sound);
    if (!d->document().open(sound))
        return 1;
    main.Stop(d);
    main.Play(d);
    if (d->document().PlayMode != DocumentState::Playing)
        return 1;
    std::printf("%-24s %5.2f %% of one core\n", "playing", Measure(seconds));
    main.Stop(d);

    main.MenNewClick();
    TFrmAudio *r = main.activeDocument();
    main.Record(r);
    if (r->document().PlayMode != DocumentState::Recording)
        return 1;
    std::printf("%-24s %5.2f %% of one core\n", "recording", Measure(seconds));
    // The same without the level meter and the waveform on screen: what showing them costs.
    r->PnlWave->hide();
    std::printf("%-24s %5.2f %% of one core\n", "recording, no waveform", Measure(seconds));
    r->PnlMeter->hide();
    std::printf("%-24s %5.2f %% of one core\n", "recording, no meter/wave", Measure(seconds));
    main.Stop(r);
    r->document().Modified = false;
    std::printf("goal: under 2 %% of one core\n");
    return 0;
}
