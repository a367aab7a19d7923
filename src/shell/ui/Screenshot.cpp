// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "shell/ui/Screenshot.h"

#include "shell/ui/TFrmMain.h"

#include <QPixmap>
#include <QTimer>

#include <cstdio>

void ScreenshotWhenShown(TFrmMain *main, const QString &path)
{
    QObject::connect(main, &TFrmMain::firstShowingFinished, main, [main, path] {
        // Give the layouts and the document window a moment to settle before the picture.
        QTimer::singleShot(500, main, [main, path] {
            if (!main->grab().save(path, "PNG"))
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            main->close();
        });
    });
}
