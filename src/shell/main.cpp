// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "converter/CommandLine.h"
#include "shell/ui/Screenshot.h"
#include "shell/ui/TFrmMain.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <cstdio>

int main(int argc, char *argv[])
{
    // The command-line converter needs no display, so it must not make a QApplication.
    if (IsConvertCommand(argc, argv)) {
        QCoreApplication app(argc, argv);
        return RunConvertCommand(QCoreApplication::arguments().mid(2),
                                 QCoreApplication::applicationDirPath());
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Wavorin"));
    QApplication::setApplicationDisplayName(QStringLiteral("Wavorin"));
    const QString icon = QApplication::applicationDirPath() + QStringLiteral("/Images/Wavorin.png");
    if (QFileInfo::exists(icon))
        QApplication::setWindowIcon(QIcon(icon));

    TFrmMain main(QApplication::applicationDirPath(), app.arguments().mid(1));
    // For the start-up benchmark: say when the window is up with its first document.
    if (qEnvironmentVariableIsSet("WAVORIN_REPORT_SHOWN")) {
        QObject::connect(&main, &TFrmMain::firstShowingFinished, &main, [] {
            std::fputs("shown\n", stdout);
            std::fflush(stdout);
        });
    }
    if (qEnvironmentVariableIsSet("WAVORIN_SCREENSHOT"))
        ScreenshotWhenShown(&main, qEnvironmentVariable("WAVORIN_SCREENSHOT"));
    main.show();
    return app.exec();
}
