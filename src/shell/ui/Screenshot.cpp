// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "shell/ui/Screenshot.h"

#include "converter/RunProgress.h"
#include "converter/ui/TFrmConvert.h"
#include "converter/ui/TFrmProgress.h"
#include "dialogs/ui/TFrmAbout.h"
#include "dialogs/ui/TFrmOptions.h"
#include "playlist/ui/TFrmPlayList.h"
#include "shell/ui/TFrmMain.h"

#include <QLineEdit>
#include <QPixmap>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>

void ScreenshotWhenShown(TFrmMain *main, const QString &path, const QString &window,
                         const QStringList &playlistFiles)
{
    QObject::connect(main, &TFrmMain::firstShowingFinished, main, [main, path, window, playlistFiles] {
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
        } else if (window == QLatin1String("converter") || window == QLatin1String("preview")) {
            TFrmConvert *conv = main->FrmConvert();
            for (const QString &file : playlistFiles)
                conv->AddSourceFile(file);
            conv->EdtFileName->setText(QStringLiteral("%n %c"));
            conv->CbbTargetFormatClick();
            target = conv;
            if (window == QLatin1String("preview")) {
                conv->show();
                conv->BtnPreviewClick();
                target = conv->DlgPreview;
            }
        } else if (window == QLatin1String("status")) {
            // The status window in the middle of a run of 200 files.
            TFrmProgress *status = main->FrmProgress();
            status->BeginRun(200);
            const QString file = playlistFiles.value(0, QStringLiteral("/home/user/Music/take 012.wav"));
            status->ShowFile(file, file.left(file.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".mp3"), 12, main);
            RunProgress progress;
            progress.total = 200;
            progress.started = 12;
            progress.finished = 10;
            progress.elapsedMs = 8400;
            progress.remainingMs = 159600;
            status->ShowProgress(progress);
            target = status;
        } else if (!window.isEmpty() && window != QLatin1String("main")) {
            std::fprintf(stderr, "no window called %s\n", qPrintable(window));
        }
        // Shown as its menu item shows it, but without waiting in it, so the picture can be
        // taken.
        if (target != main && !target->isVisible())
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
