// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "shell/ui/Screenshot.h"

#include "audio/ui/TFrmAudio.h"
#include "converter/ui/TFrmFilePool.h"
#include "dialogs/ui/TFrmAbout.h"
#include "dialogs/ui/TFrmOptions.h"
#include "playlist/ui/TFrmPlayList.h"
#include "shell/ui/TFrmMain.h"

#include <QCheckBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>

void ScreenshotWhenShown(TFrmMain *main, const QString &path, const QString &window,
                         const QStringList &playlistFiles)
{
    QObject::connect(main, &TFrmMain::firstShowingFinished, main, [main, path, window, playlistFiles] {
        QWidget *target = main;
        int settleMs = 500;
        if (window == QLatin1String("recordnext")) {
            // A series under way: the first take has handed over to one named from the pool,
            // whose caption shows the pool's name and whose tab the automatic one.
            main->FrmOptions()->ChbUseFilePool->setChecked(true);
            main->FrmFilePool()->MemPool->setPlainText(QStringLiteral("Lecture, part 2"));
            main->MenRecordClick();
            QTimer::singleShot(1200, main, [main] { main->MenRecordNextClick(); });
            settleMs = 2500;
        } else if (window == QLatin1String("options")) {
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
        } else if (!window.isEmpty() && window != QLatin1String("main") && window != QLatin1String("recordnext")) {
            std::fprintf(stderr, "no window called %s\n", qPrintable(window));
        }
        // Shown as its menu item shows it, but without waiting in it, so the picture can be
        // taken.
        if (target != main)
            target->show();
        // Give the layouts and the document window a moment to settle before the picture.
        QTimer::singleShot(settleMs, main, [main, target, path] {
            if (!target->grab().save(path, "PNG"))
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            if (target != main)
                target->close();
            // The picture's recordings were for the picture only: nothing to ask about them.
            main->MenStopClick();
            for (TFrmAudio *d : main->documentWindows())
                d->document().Modified = false;
            main->close();
        });
    });
}
