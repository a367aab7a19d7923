// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "shell/ui/Screenshot.h"

#include "dialogs/ui/TFrmAbout.h"
#include "dialogs/ui/TFrmOptions.h"
#include "converter/ui/TFrmProgress.h"
#include "playlist/ui/TFrmPlayList.h"
#include "shell/ui/TFrmMain.h"

#include <QPixmap>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>

void ScreenshotWhenShown(TFrmMain *main, const QString &path, const QString &window,
                         const QStringList &playlistFiles)
{
    QObject::connect(main, &TFrmMain::firstShowingFinished, main, [main, path, window, playlistFiles] {
        if (window == QLatin1String("import")) {
            // Taken while the import runs, which waits in a loop of its own.
            QTimer::singleShot(0, main, [main, path, playlistFiles] {
                QTimer::singleShot(700, main, [main, path] {
                    if (!main->FrmProgress()->grab().save(path, "PNG"))
                        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                });
                main->OpenFile(playlistFiles.value(0));
                main->close();
            });
            return;
        }
        QWidget *target = main;
        if (window == QLatin1String("options")) {
            target = main->FrmOptions();
        } else if (window == QLatin1String("about")) {
            target = main->FrmAbout();
        } else if (window == QLatin1String("playlist")) {
            TFrmPlayList *list = main->FrmPlayList();
            for (const QString &file : playlistFiles)
                list->AddEntry(file);
            if (list->LisPlayList->topLevelItemCount() > 1)
                list->LisPlayList->topLevelItem(1)->setSelected(true);
            target = list;
        } else if (window == QLatin1String("documents")) {
            for (const QString &file : playlistFiles)
                main->OpenFile(file);
        } else if (!window.isEmpty() && window != QLatin1String("main")) {
            std::fprintf(stderr, "no window called %s\n", qPrintable(window));
        }
        // Shown as its menu item shows it, but without waiting in it, so the picture can be
        // taken.
        if (target != main)
            target->show();
        // Give the layouts and the document window a moment to settle before the picture.
        QTimer::singleShot(500, main, [main, target, path] {
            if (!target->grab().save(path, "PNG"))
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            if (target != main)
                target->close();
            main->close();
        });
    });
}
