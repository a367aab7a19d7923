// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// Files in and out through the whole program (offscreen windows, virtual card, the program
// folder's tools), each against the plain tool where there is one, run side by side:
//   - opening a one-hour MP3 and showing its length, from the disk and from the cache, for an
//     MP3 with lame's frame-count header and for one without (which must be counted);
//   - importing a ten-minute OGG against oggdec alone on the same file;
//   - saving a one-hour WAV document as MP3 against lame alone with the same arguments (no tags set in the options).
//   bench_files [minutes of the long sound, 60] [rounds, 3]
#include "audio/MediaDevice.h"
#include "audio/ui/TFrmAudio.h"
#include "shell/ui/TFrmMain.h"

#include "audio_bench_tools.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {
const QString kBin = QStringLiteral(WAVORIN_PROGRAM_DIR) + QStringLiteral("bin/");

/// A 16-bit stereo 44.1 kHz WAV of a tone sweeping between 200 and 2000 Hz, so that the
/// encoders have something to do.
bool MakeToneWav(const QString &path, qint64 seconds)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const qint64 frames = seconds * 44100;
    const std::uint32_t data = std::uint32_t(frames * 4);
    QByteArray header("RIFF\0\0\0\0WAVEfmt \x10\0\0\0\x01\0\x02\0\x44\xAC\0\0\x10\xB1\x02\0\x04\0\x10\0data\0\0\0\0", 44);
    const std::uint32_t riff = data + 36;
    std::memcpy(header.data() + 4, &riff, 4);
    std::memcpy(header.data() + 40, &data, 4);
    file.write(header);
    std::vector<qint16> block(2 * 44100);
    double phase = 0;
    for (qint64 done = 0; done < frames;) {
        const qint64 n = std::min<qint64>(44100, frames - done);
        for (qint64 i = 0; i < n; ++i) {
            const double t = double(done + i) / 44100;
            const double hz = 1100 + 900 * std::sin(t * 0.7);
            phase += 2 * M_PI * hz / 44100;
            const auto v = qint16(12000 * std::sin(phase));
            block[2 * i] = v;
            block[2 * i + 1] = v;
        }
        file.write(reinterpret_cast<const char *>(block.data()), n * 4);
        done += n;
    }
    return file.flush();
}

bool Run(const QString &tool, const QStringList &args)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(kBin + tool, args);
    return process.waitForFinished(-1) && process.exitCode() == 0;
}

double Seconds(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e9;
}

void DropFromCache(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void CloseDocuments(TFrmMain &main)
{
    for (TFrmAudio *d : main.documentWindows().mid(1)) {
        d->document().Modified = false;
        d->close();
    }
    QCoreApplication::processEvents();
}

/// Opens path in the program and reads the length it shows; milliseconds, or -1.
double TimeOpen(TFrmMain &main, const QString &path, bool cold, QString *shown)
{
    CloseDocuments(main);
    if (cold)
        DropFromCache(path);
    QElapsedTimer clock;
    clock.start();
    if (!main.OpenFile(path))
        return -1;
    *shown = main.activeDocument()->LblPos->text();
    return double(clock.nsecsElapsed()) / 1e6;
}

void ReportOpen(TFrmMain &main, const char *what, const QString &path)
{
    for (bool cold : {true, false}) {
        std::vector<double> times;
        QString shown;
        for (int i = 0; i < 11; ++i)
            times.push_back(TimeOpen(main, path, cold, &shown));
        std::printf("open %-32s %-10s length %s: median %.1f ms, max %.1f ms\n", what,
                    cold ? "from disk" : "cached", qPrintable(shown), Median(times),
                    *std::max_element(times.begin(), times.end()));
    }
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("WAVORIN_AUDIO", "virtual");
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/bench_files.XXXXXX"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path() + QStringLiteral("/user")));
    qputenv("WAVORIN_COMMON_DATA_DIR", QFile::encodeName(dir.path() + QStringLiteral("/common")));
    QApplication app(argc, argv);
    // Each figure as soon as it is known, also into a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int minutes = argc > 1 ? std::atoi(argv[1]) : 60;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    const QString folder = dir.path() + QStringLiteral("/");

    TFrmMain main(QStringLiteral(WAVORIN_PROGRAM_DIR), {});
    main.show();
    QCoreApplication::processEvents();

    // A long recording saved as MP3, against lame alone with the export's arguments.
    const QString wav = folder + QStringLiteral("recording.wav");
    if (!MakeToneWav(wav, qint64(minutes) * 60))
        return 1;
    std::printf("%d-minute WAV, %lld bytes; %d rounds, each side first in turn\n", minutes,
                static_cast<long long>(QFileInfo(wav).size()), rounds);
    const QString exported = folder + QStringLiteral("recording.mp3");
    const QString alone = folder + QStringLiteral("alone.mp3");
    std::vector<double> programTimes, lameTimes;
    for (int round = 0; round < rounds; ++round) {
        for (int side = 0; side < 2; ++side) {
            const bool program = (side == 0) == (round % 2 == 0);
            QFile::remove(program ? exported : alone);
            QElapsedTimer clock;
            if (program) {
                CloseDocuments(main);
                if (!main.OpenFile(wav))
                    return 1;
                TFrmAudio *d = main.activeDocument();
                d->document().DocumentFile = exported;
                clock.start();
                if (!main.SaveDocument(d))
                    return 1;
                programTimes.push_back(Seconds(clock));
            } else {
                clock.start();
                if (!Run(QStringLiteral("lame"), {QStringLiteral("--tt"), QStringLiteral("recording"),
                                                  QStringLiteral("-f"),
                                                  QStringLiteral("-b192"), wav, alone}))
                    return 1;
                lameTimes.push_back(Seconds(clock));
            }
        }
    }
    std::printf("save as MP3: program median %.2f s, lame alone median %.2f s, ratio %.3f (goal <= 1.05)\n",
                Median(programTimes), Median(lameTimes), Median(programTimes) / Median(lameTimes));

    // Opening the hour: lame's MP3 with its frame-count header, and the same frames without one.
    ReportOpen(main, "MP3 with frame-count header", exported);
    const QString bare = folder + QStringLiteral("bare.mp3");
    if (!Run(QStringLiteral("lame"), {QStringLiteral("--quiet"), QStringLiteral("-t"), QStringLiteral("-f"),
                                      QStringLiteral("-b192"), wav, bare}))
        return 1;
    ReportOpen(main, "MP3 without header", bare);
    std::printf("open goal: under 100 ms; MP3 of %lld bytes\n", static_cast<long long>(QFileInfo(exported).size()));
    CloseDocuments(main);
    QFile::remove(wav);

    // A ten-minute OGG imported, against oggdec alone.
    const QString tenWav = folder + QStringLiteral("ten.wav");
    const QString ogg = folder + QStringLiteral("ten minutes.ogg");
    if (!MakeToneWav(tenWav, 600) || !Run(QStringLiteral("oggenc"), {QStringLiteral("-Q"), tenWav, QStringLiteral("-o"), ogg}))
        return 1;
    QFile::remove(tenWav);
    const QString imported = main.tempFolder() + QStringLiteral("ten minutes.wav");
    const QString decoded = folder + QStringLiteral("decoded.wav");
    std::vector<double> importTimes, oggdecTimes;
    for (int round = 0; round < rounds + 2; ++round) {
        for (int side = 0; side < 2; ++side) {
            const bool program = (side == 0) == (round % 2 == 0);
            CloseDocuments(main);
            QFile::remove(imported);
            QFile::remove(decoded);
            QElapsedTimer clock;
            clock.start();
            if (program) {
                if (!main.OpenFile(ogg))
                    return 1;
                importTimes.push_back(Seconds(clock));
            } else {
                if (!Run(QStringLiteral("oggdec"), {ogg, QStringLiteral("-o"), decoded}))
                    return 1;
                oggdecTimes.push_back(Seconds(clock));
            }
        }
    }
    std::printf("import of a 10-minute OGG: program median %.2f s, oggdec alone median %.2f s, ratio %.3f (goal <= 1.05)\n",
                Median(importTimes), Median(oggdecTimes), Median(importTimes) / Median(oggdecTimes));
    CloseDocuments(main);
    return 0;
}
