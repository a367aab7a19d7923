// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// The presentation's costs: switching themes (what the user waits for after choosing one in the
// options), a text lookup in a language file, and a dialog taking its texts and font on showing.
#include "dialogs/ui/TFrmOptions.h"
#include "presentation/InterfaceTexts.h"
#include "shell/ui/TFrmMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
// Runs work the given number of times, timing each run on its own in milliseconds, then sorts the
// times and prints the median, the 90% value and the slowest. With 40 runs the 90% value is index
// 36. runs must be at least one, so that there is a time to index.
void measure(const char *what, int runs, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        work();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    std::printf("%-34s median %8.3f ms   90%% %8.3f ms   max %8.3f ms\n", what, times[times.size() / 2],
                times[times.size() * 9 / 10], times.back());
}
}

int main(int argc, char **argv)
{
    // Set before QApplication is built, since the platform is chosen when the application starts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir data;
    // Both data folders lie inside the temporary directory, which is removed when data goes out of
    // scope.
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path() + "/user"));
    qputenv("WAVORIN_COMMON_DATA_DIR", QFile::encodeName(data.path() + "/common"));

    TFrmMain main(QStringLiteral(WAVORIN_PROGRAM_DIR), {});
    main.show();
    // Flipping night on each run makes every call a real switch instead of reapplying the current
    // theme: 40 runs give 20 of each.
    bool night = false;
    measure("ApplyTheme, alternating themes", 40, [&] {
        night = !night;
        main.ApplyTheme(night ? QStringLiteral("StyleNight.wvthm") : QStringLiteral("StyleStandard.wvthm"));
    });
    measure("ApplyTheme, no such theme", 40, [&] { main.ApplyTheme(QStringLiteral("None.wvthm")); });

    // The file name is appended directly, so WAVORIN_PROGRAM_DIR must end with a separator.
    main.languageStore().Load(QStringLiteral(WAVORIN_PROGRAM_DIR) + QStringLiteral("Lang_Deutsch.lng"));
    const std::vector<QString> keys = InterfaceTextKeys();
    // Each run times a full pass over all keys, so the printed times are per pass, not per key.
    measure("every key of the table, German", 200, [&] {
        for (const QString &key : keys)
            main.LookupText(key, QString());
    });
    measure("options: texts and font on showing", 200,
            [&] { main.ApplySection(main.FrmOptions(), QStringLiteral("FrmOpt")); });
    main.close();
    return 0;
}
