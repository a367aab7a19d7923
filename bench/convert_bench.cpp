// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// A hundred one-second WAV files to MP3: "wavorin --convert" against a shell loop that runs
// lame directly with the same arguments, side by side in one run, rounds taken in turn, each
// side first in every other round. On a busy machine the wall times wander; the median of the
// rounds' paired ratios and the processor times show the converter's own share more steadily.
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include <sys/resource.h>

namespace {
constexpr int kFiles = 100;
constexpr int kRounds = 15;

bool writeWav(const QString &path, int i)
{
    const quint32 rate = 44100, frames = rate, bytes = frames * 4;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + bytes);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(2) << rate << quint32(rate * 4) << quint16(4) << quint16(16);
    out.writeRawData("data", 4);
    out << bytes;
    const double frequency = 220 + 7 * i;
    for (quint32 n = 0; n < frames; ++n) {
        const auto s = qint16(9000 * std::sin(2 * M_PI * frequency * n / rate));
        out << s << s;
    }
    return out.status() == QDataStream::Ok;
}

QStringList makeFiles(const QString &folder)
{
    QDir().mkpath(folder);
    QStringList files;
    for (int i = 0; i < kFiles; ++i) {
        files << folder + QStringLiteral("take %1.wav").arg(i, 3, 10, QLatin1Char('0'));
        writeWav(files.last(), i);
    }
    return files;
}

void removeResults(const QString &folder)
{
    for (const QString &name : QDir(folder).entryList({"*.mp3"}, QDir::Files))
        QFile::remove(folder + name);
}

// Processor time of the reaped children so far, in seconds.
double childrenCpu()
{
    struct rusage usage {};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs process to its end; returns its wall time and adds its processor time (with every
// process it started) to cpu.
double timed(QProcess &process, double &cpu)
{
    const double cpuBefore = childrenCpu();
    QElapsedTimer clock;
    clock.start();
    process.start();
    process.waitForFinished(-1);
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    cpu += childrenCpu() - cpuBefore;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "run failed: %s\n", process.readAllStandardError().constData());
        std::exit(1);
    }
    return seconds;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString root = dir.path() + QLatin1Char('/');
    const QStringList loopFiles = makeFiles(root + "loop/");
    const QStringList convertFiles = makeFiles(root + "convert/");
    const QString lame = QStringLiteral(WAVORIN_PROGRAM_DIR "bin/lame");

    // The arguments the converter gives lame for a WAV without tags: the title, fast mode,
    // the bitrate, input and output.
    QProcess loop;
    loop.setProgram("/bin/sh");
    loop.setArguments(QStringList{"-c",
                                  "lame=$1; shift; for f in \"$@\"; do n=${f##*/}; n=${n%.wav}; "
                                  "\"$lame\" --tt \"$n\" -f -b192 \"$f\" \"${f%.wav}.mp3\" "
                                  ">/dev/null 2>&1 || exit 1; done",
                                  "loop", lame}
                      + loopFiles);

    QProcess convert;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", root + "user");
    convert.setProcessEnvironment(env);
    convert.setProgram(QStringLiteral(WAVORIN_EXECUTABLE));
    convert.setArguments(QStringList{"--convert", "--format", "MP3"} + convertFiles);
    convert.setStandardOutputFile(QProcess::nullDevice());

    std::vector<double> loopTimes, convertTimes;
    double loopCpu = 0, convertCpu = 0;
    for (int round = 0; round < kRounds; ++round) {
        removeResults(root + "loop/");
        removeResults(root + "convert/");
        // Each side runs first in every other round, so that neither always finds the disk
        // cache and the write-back of the other's results in the same state.
        if (round % 2 == 0) {
            loopTimes.push_back(timed(loop, loopCpu));
            convertTimes.push_back(timed(convert, convertCpu));
        } else {
            convertTimes.push_back(timed(convert, convertCpu));
            loopTimes.push_back(timed(loop, loopCpu));
        }
        if (QDir(root + "convert/").entryList({"*.mp3"}, QDir::Files).size() != kFiles) {
            std::fprintf(stderr, "the converter did not write every MP3\n");
            return 1;
        }
    }
    const double l = median(loopTimes), c = median(convertTimes);
    std::vector<double> ratios;
    for (int round = 0; round < kRounds; ++round)
        ratios.push_back(convertTimes[size_t(round)] / loopTimes[size_t(round)]);
    std::printf("%d one-second WAV files to MP3, median of %d rounds\n", kFiles, kRounds);
    std::printf("shell loop running lame    %7.3f s  (%.1f ms per file)\n", l, 1000 * l / kFiles);
    std::printf("wavorin --convert          %7.3f s  (%.1f ms per file)\n", c, 1000 * c / kFiles);
    std::printf("ratio converter / loop     %7.3f   (median of the rounds' ratios %.3f)\n", c / l,
                median(ratios));
    std::printf("processor time per file    loop %.2f ms, converter %.2f ms (lame included)\n",
                1000 * loopCpu / (kFiles * kRounds), 1000 * convertCpu / (kFiles * kRounds));
    std::printf("goal: a ratio of at most 1.05\n");
    return 0;
}
