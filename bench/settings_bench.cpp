// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// Loading and saving the settings file through the main window, with twenty recent files and
// twenty target folders, as at every start and exit.
#include "shell/ui/TFrmMain.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path() + "/user"));
    qputenv("WAVORIN_COMMON_DATA_DIR", QFile::encodeName(data.path() + "/common"));

    TFrmMain main(QStringLiteral(WAVORIN_PROGRAM_DIR), {});
    main.show();
    // The twenty target folders are created on disk. The recent files are only paths, and nothing
    // is written under music.
    for (int i = 0; i < 20; ++i) {
        QDir().mkpath(data.path() + QStringLiteral("/target%1").arg(i));
        main.AddRecentFile(data.path() + QStringLiteral("/music/take%1.wav").arg(i), false);
    }
    // Saved once before timing, so the first timed load finds a file already written.
    main.SaveSettings();

    std::vector<double> load, save;
    // Each of the 200 rounds saves and then loads. restart lets one clock time both steps
    // separately.
    for (int i = 0; i < 200; ++i) {
        QElapsedTimer clock;
        clock.start();
        main.SaveSettings();
        save.push_back(double(clock.nsecsElapsed()) / 1e6);
        clock.restart();
        main.LoadSettings();
        load.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    // v is taken by value, so sorting leaves the caller's vector as it is. With 200 times the 90%
    // value is index 180.
    auto report = [](const char *what, std::vector<double> v) {
        std::sort(v.begin(), v.end());
        std::printf("%-16s median %6.3f ms   90%% %6.3f ms   max %6.3f ms\n", what, v[v.size() / 2],
                    v[v.size() * 9 / 10], v.back());
    };
    report("LoadSettings", load);
    report("SaveSettings", save);
    std::printf("goal: under 5 ms each\n");
    main.close();
    return 0;
}
