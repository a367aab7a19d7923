// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// WAV files to MP3: "wavorin --convert" against lame run directly with the same arguments,
// side by side in one run: with --jobs 2 against xargs -P2, with --jobs 1 against a shell
// loop, on 40 one-second files and on 20 twenty-second files. The converter's side includes
// everything it does per file: the copy into the temporary folder, the check of the source,
// the check of the result and putting it in place. Rounds are taken in turn, the sides in a
// different order in every round, so that none always finds the disk cache and the
// write-back of another's results in the same state. On a busy machine the wall times
// wander; the median of the rounds' paired ratios shows the converter's own share more
// steadily. The load average is printed, since other work on the machine skews everything.
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
bool writeWav(const QString &path, int i, int seconds)
{
    const quint32 rate = 44100, frames = rate * quint32(seconds), bytes = frames * 4;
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

QStringList makeFiles(const QString &folder, int count, int seconds)
{
    QDir().mkpath(folder);
    QStringList files;
    for (int i = 0; i < count; ++i) {
        files << folder + QStringLiteral("take %1.wav").arg(i, 3, 10, QLatin1Char('0'));
        writeWav(files.last(), i, seconds);
    }
    return files;
}

void removeResults(const QString &folder)
{
    for (const QString &name : QDir(folder).entryList({"*.mp3"}, QDir::Files))
        QFile::remove(folder + name);
}

double timed(QProcess &process)
{
    QElapsedTimer clock;
    clock.start();
    process.start();
    process.waitForFinished(-1);
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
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

double load()
{
    double avg[1] = {0};
    return ::getloadavg(avg, 1) == 1 ? avg[0] : -1;
}

// One side of the comparison: a command run on its own copy of the files.
struct Side
{
    const char *name = "";
    QString folder;
    QProcess process;
    std::vector<double> times;
};

void runCase(const QString &root, const QString &lame, int count, int seconds, int rounds)
{
    // The arguments the converter gives lame for a WAV without tags: the title, fast mode,
    // the bitrate, input and output.
    Side sides[4];
    const char *names[4] = {"shell loop of lame", "xargs -P2 lame", "wavorin --convert --jobs 1",
                            "wavorin --convert --jobs 2"};
    const char *folders[4] = {"loop/", "xargs/", "one/", "two/"};
    for (int s = 0; s < 4; ++s) {
        sides[s].name = names[s];
        sides[s].folder = root + folders[s];
    }
    QStringList files[4];
    for (int s = 0; s < 4; ++s)
        files[s] = makeFiles(sides[s].folder, count, seconds);

    sides[0].process.setProgram("/bin/sh");
    sides[0].process.setArguments(QStringList{"-c",
                                              "lame=$1; shift; for f in \"$@\"; do n=${f##*/}; n=${n%.wav}; "
                                              "\"$lame\" --tt \"$n\" -f -b192 \"$f\" \"${f%.wav}.mp3\" "
                                              ">/dev/null 2>&1 || exit 1; done",
                                              "loop", lame}
                                  + files[0]);
    // xargs starts lame itself, two at a time, with each file's six arguments read from a list.
    QByteArray list;
    for (const QString &f : files[1]) {
        const QString title = QFileInfo(f).completeBaseName();
        const QString out = f.left(f.size() - 4) + QStringLiteral(".mp3");
        for (const QString &a : {QStringLiteral("--tt"), title, QStringLiteral("-f"), QStringLiteral("-b192"), f, out})
            list += QFile::encodeName(a) + '\0';
    }
    QFile listFile(root + "xargs.list");
    if (!listFile.open(QIODevice::WriteOnly) || listFile.write(list) != list.size())
        std::exit(1);
    listFile.close();
    sides[1].process.setProgram("xargs");
    sides[1].process.setArguments({"-0", "-n", "6", "-P", "2", lame});
    sides[1].process.setStandardInputFile(listFile.fileName());
    sides[1].process.setStandardOutputFile(QProcess::nullDevice());
    sides[1].process.setStandardErrorFile(QProcess::nullDevice());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", root + "user");
    for (int s = 2; s < 4; ++s) {
        sides[s].process.setProcessEnvironment(env);
        sides[s].process.setProgram(QStringLiteral(WAVORIN_EXECUTABLE));
        sides[s].process.setArguments(QStringList{"--convert", "--format", "MP3", "--jobs", s == 2 ? "1" : "2"}
                                      + files[s]);
        sides[s].process.setStandardOutputFile(QProcess::nullDevice());
    }

    const double loadBefore = load();
    for (int round = 0; round < rounds; ++round) {
        for (Side &side : sides)
            removeResults(side.folder);
        for (int k = 0; k < 4; ++k) {
            Side &side = sides[(round + k) % 4];
            side.times.push_back(timed(side.process));
            if (QDir(side.folder).entryList({"*.mp3"}, QDir::Files).size() != count) {
                std::fprintf(stderr, "%s did not write every MP3\n", side.name);
                std::exit(1);
            }
        }
    }
    const double loadAfter = load();

    std::printf("\n%d WAV files of %d s to MP3, median of %d rounds (load average %.2f before, %.2f after)\n",
                count, seconds, rounds, loadBefore, loadAfter);
    for (const Side &side : sides)
        std::printf("  %-28s %7.3f s  (%.1f ms per file)\n", side.name, median(side.times),
                    1000 * median(side.times) / count);
    auto pairedRatio = [&](int a, int b) {
        std::vector<double> ratios;
        for (int r = 0; r < rounds; ++r)
            ratios.push_back(sides[a].times[size_t(r)] / sides[b].times[size_t(r)]);
        return median(ratios);
    };
    std::printf("  --jobs 2 / xargs -P2        %7.3f   (goal: at most 1.05)\n", pairedRatio(3, 1));
    std::printf("  --jobs 1 / shell loop       %7.3f   (goal: at most 1.05)\n", pairedRatio(2, 0));
    std::printf("  speed-up of --jobs 2 over the loop  %5.2f x;  of xargs -P2 over the loop  %5.2f x\n",
                1 / pairedRatio(3, 0), 1 / pairedRatio(1, 0));
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // "short" or "long" runs one case alone; the number of rounds may follow.
    const QString only = args.value(1);
    const int rounds = args.value(2).toInt() > 0 ? args.value(2).toInt() : 0;
    QTemporaryDir dir;
    const QString root = dir.path() + QLatin1Char('/');
    const QString lame = QStringLiteral(WAVORIN_PROGRAM_DIR "bin/lame");
    if (only.isEmpty() || only == QLatin1String("short"))
        runCase(root + "short/", lame, 40, 1, rounds ? rounds : 11);
    if (only.isEmpty() || only == QLatin1String("long"))
        runCase(root + "long/", lame, 20, 20, rounds ? rounds : 5);
    return 0;
}
