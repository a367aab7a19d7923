// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// Time from starting the executable to the first paint of its main window with the first
// document.
// Runs the real program on the offscreen platform with fresh data folders, twenty times.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = 20;
    std::vector<double> firstStart, laterStart, leftStart;
    for (int i = 0; i < runs; ++i) {
        QTemporaryDir data;
        for (int pass = 0; pass < 3; ++pass) {
            if (pass == 2) {
                // Ten recordings a killed program left: each is offered back after the window is up.
                const QString day = data.path() + "/user/Pellmore/Wavorin/Recording/2024-03-09/";
                QDir().mkpath(day);
                for (int n = 0; n < 10; ++n)
                    QFile::copy(QStringLiteral(WAVORIN_PROGRAM_DIR "bin/main.wav"),
                                day + QStringLiteral(".Audio_%1.wav.rec99999-%1.wav").arg(n));
            }
            QProcess program;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("QT_QPA_PLATFORM", "offscreen");
            env.insert("XDG_DATA_HOME", data.path() + "/user");
            env.insert("WAVORIN_COMMON_DATA_DIR", data.path() + "/common");
            env.insert("WAVORIN_REPORT_SHOWN", "1");
            program.setProcessEnvironment(env);
            QElapsedTimer clock;
            clock.start();
            program.start(WAVORIN_EXECUTABLE, {});
            if (!program.waitForStarted(5000)) {
                std::fprintf(stderr, "cannot start %s\n", WAVORIN_EXECUTABLE);
                return 1;
            }
            QByteArray out;
            while (!out.contains("painted\n") && program.waitForReadyRead(10000))
                out += program.readAllStandardOutput();
            const double ms = double(clock.nsecsElapsed()) / 1e6;
            (pass == 0 ? firstStart : pass == 1 ? laterStart : leftStart).push_back(ms);
            program.terminate();
            program.waitForFinished(5000);
        }
    }
    auto report = [](const char *what, std::vector<double> v) {
        std::sort(v.begin(), v.end());
        std::printf("%-42s median %6.1f ms   min %6.1f ms   max %6.1f ms\n", what, v[v.size() / 2],
                    v.front(), v.back());
    };
    report("start to painted window (first start)", firstStart);
    report("start to painted window (with settings)", laterStart);
    report("the same with ten recordings to offer", leftStart);
    std::printf("goal: under 300 ms\n");
    return 0;
}
