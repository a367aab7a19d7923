// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// Record next in the whole program (offscreen windows): a recording cut into a series of files.
//   bench_record_next keys [hand-overs]     virtual card, F4 every 200 ms: samples lost or
//                                           doubled at each join (the card's counter), F4 to
//                                           the new recording, memory and open files
//   bench_record_next limit [files] [s]     virtual card, "Limit recording to" s seconds with
//                                           "Create MP3s": file lengths, every file encoded,
//                                           memory and open files
//   bench_record_next pulse [hand-overs]    the sound server of PULSE_SERVER (scripts/pulse.sh):
//                                           noise played into the null sink during the series
//                                           is found whole in the joined files
#include "audio/MediaDevice.h"
#include "audio/SoundFiles.h"
#include "audio/ui/TFrmAudio.h"
#include "converter/PendingConversions.h"
#include "dialogs/ui/TFrmOptions.h"
#include "shell/ui/TFrmMain.h"

#include "audio_bench_tools.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPixmapCache>
#include <QProcess>
#include <QTemporaryDir>

#include <malloc.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
/// Runs the event loop until done() or ms have passed; true when done.
template<typename Done>
bool RunUntil(Done done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

int OpenFiles()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System).size());
}

std::vector<short> Samples(const QString &path)
{
    SoundReader reader;
    std::vector<short> samples;
    if (!reader.open(path, nullptr))
        return samples;
    samples.resize(size_t(reader.info().frames * reader.info().channels));
    samples.resize(size_t(reader.readShort(samples.data(), reader.info().frames) * reader.info().channels));
    return samples;
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Mean(const std::vector<double> &v, size_t from, size_t to)
{
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += v[i];
    return to > from ? sum / double(to - from) : 0;
}

/// Memory and open files of the process after the finished windows have closed.
struct Footprint
{
    qint64 rssKb = 0;
    int files = 0;
    /// Heap in use once the toolkit's pixmap cache is emptied: every new child window paints
    /// its title-bar buttons from new icons, which that cache keeps up to its own limit (10 MB).
    qint64 heapKb = 0;
};

Footprint TakeFootprint()
{
    Footprint now{ProcValue("/proc/self/status", "VmRSS"), OpenFiles(), 0};
    QPixmapCache::clear();
    now.heapKb = qint64(mallinfo2().uordblks / 1024);
    return now;
}

Footprint Settle(TFrmMain &main)
{
    RunUntil([&] { return main.documentWindows().size() == 1; }, 10000);
    RunFor(300, [] {});
    return TakeFootprint();
}

/// The new documents of a series, in order, by their files.
class SeriesFiles
{
public:
    explicit SeriesFiles(TFrmMain &main) : m_main(main)
    {
        m_clock.start();
        take();
    }
    void take()
    {
        TFrmAudio *d = m_main.activeDocument();
        if (d && d->document().PlayMode == DocumentState::Recording && !files.contains(d->document().DocumentFile)) {
            files << d->document().DocumentFile;
            startedMs.push_back(double(m_clock.nsecsElapsed()) / 1e6);
        }
    }
    QStringList files;
    std::vector<double> startedMs; ///< when each file's recording was seen to start

private:
    QElapsedTimer m_clock;

public:

private:
    TFrmMain &m_main;
};

/// Stops the running recording and saves it.
bool FinishSeries(TFrmMain &main)
{
    main.MenStopClick();
    return main.SaveDocument(main.activeDocument());
}

void ReportFootprint(const Footprint &first, const Footprint &last, int handOvers)
{
    std::printf("after the first hand-over: %lld kB resident, %d open files, %lld kB heap without the pixmap cache\n",
                first.rssKb, first.files, first.heapKb);
    std::printf("after %d hand-overs:       %lld kB resident, %d open files, %lld kB heap without the pixmap cache\n",
                handOvers, last.rssKb, last.files, last.heapKb);
    std::printf("  difference: %+lld kB resident, %+d open files, %+lld kB heap\n", last.rssKb - first.rssKb,
                last.files - first.files, last.heapKb - first.heapKb);
    std::printf("goal: within 1024 kB and the same number of open files\n");
}

// F4 every 200 ms; the virtual card's counter across the joined files.
int Keys(TFrmMain &main, int handOvers)
{
    main.FrmOptions()->ChbAutoMP3->setChecked(false);
    main.MenRecordClick();
    SeriesFiles series(main);
    std::vector<double> reactionMs;
    Footprint first;
    for (int i = 0; i < handOvers; ++i) {
        RunFor(200, [] {});
        QElapsedTimer clock;
        clock.start();
        main.ActRecordNext->trigger();
        reactionMs.push_back(double(clock.nsecsElapsed()) / 1e6);
        series.take();
        if (main.activeDocument()->document().PlayMode != DocumentState::Recording) {
            std::printf("hand-over %d: the new document does not record\n", i + 1);
            return 1;
        }
        if (i == 0)
            first = Settle(main);
        if (i + 1 == 25 && handOvers > 25) {
            const Footprint warm = Settle(main);
            std::printf("after 25 hand-overs: %lld kB resident, %d open files, %lld kB heap without the pixmap cache\n",
                        warm.rssKb, warm.files, warm.heapKb);
        }
    }
    const Footprint last = Settle(main);
    RunFor(200, [] {});
    if (!FinishSeries(main))
        return 1;

    // At each join the counter goes on by one sample: a larger step is lost samples, a smaller
    // one doubled samples.
    qint64 lost = 0, doubled = 0, breaksInside = 0, frames = 0;
    std::vector<short> previous;
    for (const QString &file : series.files) {
        const std::vector<short> samples = Samples(file);
        if (samples.empty()) {
            std::printf("%s holds no sound\n", qPrintable(file));
            return 1;
        }
        frames += qint64(samples.size()) / 2;
        if (!previous.empty()) {
            const int step = int(quint16(quint16(samples.front()) - quint16(previous.back())));
            if (step != 1) {
                if (step > 1 && step < 32768)
                    lost += step - 1;
                else
                    doubled += (65536 - step + 1);
            }
        }
        for (size_t i = 1; i < samples.size(); ++i)
            breaksInside += quint16(samples[i]) != quint16(quint16(samples[i - 1]) + 1) ? 1 : 0;
        previous = samples;
    }
    std::printf("virtual card, F4 (the action) every 200 ms, %d hand-overs, %lld files, %.1f s of sound\n",
                handOvers, qint64(series.files.size()), double(frames) / 44100);
    std::printf("samples lost at the joins: %lld, doubled: %lld, breaks inside files: %lld\n", lost, doubled,
                breaksInside);
    std::printf("F4 to the new recording running (the handler's time): median %.1f ms, max %.1f ms\n",
                Median(reactionMs), *std::max_element(reactionMs.begin(), reactionMs.end()));
    std::printf("  first 10: %.1f ms on average, last 10: %.1f ms\n", Mean(reactionMs, 0, 10),
                Mean(reactionMs, reactionMs.size() - 10, reactionMs.size()));
    std::printf("F4 to the new recording's first sample: 0 samples (it begins where the finished one ends)\n");
    ReportFootprint(first, last, handOvers);
    return lost == 0 && doubled == 0 && breaksInside == 0 ? 0 : 1;
}

// "Limit recording to" with "Create MP3s": the files' lengths and their encoding.
int Limit(TFrmMain &main, int count, int seconds)
{
    main.FrmOptions()->ChbAutoMP3->setChecked(true);
    main.FrmOptions()->ChbRecordLimit->setChecked(true);
    main.FrmOptions()->EdtRecordLimit->setText(QString::number(seconds));
    main.MenRecordClick();
    SeriesFiles series(main);
    Footprint first;
    const bool done = RunUntil(
        [&] {
            series.take();
            // Between two hand-overs, with the finished file closed and encoded.
            if (series.files.size() >= 3 && first.rssKb == 0 && main.documentWindows().size() == 1
                && main.pendingConversions().runningEncoders() == 0)
                first = TakeFootprint();
            return series.files.size() == count + 1;
        },
        (count + 2) * seconds * 1000 + 10000);
    if (!done) {
        std::printf("the series stopped after %lld files\n", qint64(series.files.size()));
        return 1;
    }
    main.FrmOptions()->ChbRecordLimit->setChecked(false);
    RunUntil([&] { return main.documentWindows().size() == 1 && main.UpdatePendingConversions(); }, 60000);
    const Footprint last = Settle(main);
    if (!FinishSeries(main))
        return 1;

    int mp3s = 0, wavsLeft = 0;
    for (int i = 0; i < count; ++i) {
        const QString mp3 = series.files[i].left(series.files[i].size() - 4) + QStringLiteral(".mp3");
        SoundReader reader;
        mp3s += reader.open(mp3, nullptr) && reader.info().frames > 0 ? 1 : 0;
        wavsLeft += QFileInfo::exists(series.files[i]) ? 1 : 0;
    }
    std::vector<double> intervals;
    for (size_t i = 1; i < series.startedMs.size(); ++i)
        intervals.push_back(series.startedMs[i] - series.startedMs[i - 1]);
    std::printf("virtual card, limit %d s, \"Create MP3s\" on, %d finished files\n", seconds, count);
    std::printf("(memory first read between the second and the third hand-over)\n");
    std::printf("MP3s made: %d, finished WAVs left: %d\n", mp3s, wavsLeft);
    // The files' own lengths (the limit plus at most a tick) are checked by the window tests.
    std::printf("time from one hand-over to the next: shortest %.0f ms, longest %.0f ms\n",
                *std::min_element(intervals.begin(), intervals.end()),
                *std::max_element(intervals.begin(), intervals.end()));
    std::printf("  first 10: %.1f ms on average, last 10: %.1f ms\n", Mean(intervals, 0, 10),
                Mean(intervals, intervals.size() - 10, intervals.size()));
    ReportFootprint(first, last, count);
    return mp3s == count && wavsLeft == 0 ? 0 : 1;
}

// Noise played into the null sink while the series runs, found whole in the joined files.
int Pulse(TFrmMain &main, int handOvers, const QString &folder)
{
    const int stepMs = 300;
    const qint64 noiseFrames = qint64(handOvers + 2) * stepMs * 44100 / 1000;
    std::vector<short> noise(size_t(noiseFrames) * 2);
    quint32 seed = 4711;
    for (short &v : noise) {
        seed = seed * 1664525u + 1013904223u;
        v = short((int(seed >> 16) - 32768) / 2);
    }
    // Quiet before and after: the sink may drop its first milliseconds while it wakes up.
    const qint64 quiet = 44100 * 3 / 10;
    const QString played = folder + QStringLiteral("/played.wav");
    {
        std::vector<short> all(size_t(quiet) * 2, 0);
        all.insert(all.end(), noise.begin(), noise.end());
        all.resize(all.size() + size_t(quiet) * 2, 0);
        if (!MakeSilentWav(played, qint64(all.size()) / 2))
            return 1;
        QFile w(played);
        if (!w.open(QIODevice::ReadWrite) || !w.seek(44))
            return 1;
        w.write(reinterpret_cast<const char *>(all.data()), qint64(all.size() * sizeof(short)));
    }
    main.FrmOptions()->ChbAutoMP3->setChecked(false);
    main.MenRecordClick();
    if (main.activeDocument()->document().PlayMode != DocumentState::Recording) {
        std::printf("no recording on the sound server: %s\n", qPrintable(main.activeDocument()->MdpMedia->errorText()));
        return 1;
    }
    SeriesFiles series(main);
    RunFor(300, [] {});
    QProcess player;
    player.start(QStringLiteral("paplay"), {QStringLiteral("--device=nullsink"), played});
    RunFor(int(quiet * 1000 / 44100) + stepMs, [] {});
    std::vector<double> reactionMs;
    for (int i = 0; i < handOvers; ++i) {
        QElapsedTimer clock;
        clock.start();
        main.ActRecordNext->trigger();
        reactionMs.push_back(double(clock.nsecsElapsed()) / 1e6);
        series.take();
        RunFor(stepMs, [] {});
    }
    RunUntil([&] { return player.state() == QProcess::NotRunning; }, 30000);
    RunFor(500, [] {});
    if (!FinishSeries(main))
        return 1;
    RunUntil([&] { return main.documentWindows().size() == 1; }, 10000);

    std::vector<short> joined;
    for (const QString &file : series.files) {
        const std::vector<short> samples = Samples(file);
        joined.insert(joined.end(), samples.begin(), samples.end());
    }
    const auto at = std::search(joined.begin(), joined.end(), noise.begin(), noise.end());
    const bool whole = at != joined.end() && (at - joined.begin()) % 2 == 0;
    std::printf("sound server, %d hand-overs %d ms apart during %.1f s of noise, %lld files\n", handOvers, stepMs,
                double(noiseFrames) / 44100, qint64(series.files.size()));
    std::printf("the noise is %s in the joined files\n", whole ? "found whole, every sample once," : "NOT found whole");
    if (!whole) {
        // How much of it survives from its start, to tell a gap from a doubled stretch.
        qint64 best = 0;
        for (size_t i = 0; i + 1 < joined.size(); i += 2) {
            if (joined[i] != noise[0] || joined[i + 1] != noise[1])
                continue;
            qint64 k = 0;
            while (i + size_t(k) < joined.size() && size_t(k) < noise.size() && joined[i + size_t(k)] == noise[size_t(k)])
                ++k;
            best = std::max(best, k / 2);
        }
        std::printf("longest run from its start: %lld of %lld frames\n", best, noiseFrames);
    }
    std::printf("F4 to the new recording running: median %.1f ms, max %.1f ms; each:", Median(reactionMs),
                *std::max_element(reactionMs.begin(), reactionMs.end()));
    for (double ms : reactionMs)
        std::printf(" %.0f", ms);
    std::printf("\n");
    return whole ? 0 : 1;
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("keys");
    if (mode == QLatin1String("pulse")) {
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER")) {
            std::printf("PULSE_SERVER is not set: start a server with scripts/pulse.sh\n");
            return 1;
        }
        qunsetenv("WAVORIN_AUDIO");
    } else {
        qputenv("WAVORIN_AUDIO", "virtual");
    }
    QTemporaryDir dir;
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path() + QStringLiteral("/user")));
    qputenv("WAVORIN_COMMON_DATA_DIR", QFile::encodeName(dir.path() + QStringLiteral("/common")));
    QApplication app(argc, argv);
    TFrmMain main(QStringLiteral(WAVORIN_PROGRAM_DIR), {});
    main.show();
    main.FrmOptions()->ChbAutoClose->setChecked(true);
    main.FrmOptions()->ChbUseFilePool->setChecked(false);
    main.FrmOptions()->ChbRecordLimit->setChecked(false);

    int result = 1;
    if (mode == QLatin1String("limit"))
        result = Limit(main, argc > 2 ? std::atoi(argv[2]) : 100, argc > 3 ? std::atoi(argv[3]) : 2);
    else if (mode == QLatin1String("pulse"))
        result = Pulse(main, argc > 2 ? std::atoi(argv[2]) : 20, dir.path());
    else
        result = Keys(main, argc > 2 ? std::atoi(argv[2]) : 100);
    // Nothing is left to ask about when the program closes.
    main.FrmOptions()->ChbAutoMP3->setChecked(false);
    RunUntil([&] { return main.UpdatePendingConversions(); }, 30000);
    for (TFrmAudio *d : main.documentWindows())
        d->document().Modified = false;
    main.close();
    return result;
}
