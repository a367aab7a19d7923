// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "shell/ui/TFrmMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Wavorin"));
    QApplication::setApplicationDisplayName(QStringLiteral("Wavorin"));

    TFrmMain main(QApplication::applicationDirPath(), app.arguments().mid(1));
    main.show();
    return app.exec();
}
