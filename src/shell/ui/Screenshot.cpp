// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "shell/ui/Screenshot.h"

#include "audio/ui/TFrmAudio.h"
#include "converter/RunProgress.h"
#include "converter/ui/TFrmConvert.h"
#include "converter/ui/TFrmFilePool.h"
#include "converter/ui/TFrmProgress.h"
#include "dialogs/ui/TFrmAbout.h"
#include "dialogs/ui/TFrmOptions.h"
#include "files/TypeLists.h"
#include "playlist/ui/TFrmPlayList.h"
#include "presentation/InterfaceTexts.h"
#include "shell/ui/TFrmMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <cstdio>

namespace {
void save(QWidget *target, const QString &path)
{
    if (!target)
        std::fprintf(stderr, "no window to take for %s\n", qPrintable(path));
    else if (!target->grab().save(path, "PNG"))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// Windows shown modally with a loop of their own are taken from a timer inside that loop and
// closed there; the program is closed once that loop is over.
void takeModalLater(TFrmMain *main, const QString &path)
{
    QTimer::singleShot(500, main, [path] {
        QWidget *modal = QApplication::activeModalWidget();
        save(modal, path);
        if (modal)
            modal->close();
        else
            QCoreApplication::exit(1);
    });
}
} // namespace

void ScreenshotWhenShown(TFrmMain *main, const QString &path, const QString &window, const QStringList &files)
{
    QObject::connect(main, &TFrmMain::firstShowingFinished, main, [main, path, window, files] {
        if (window == QLatin1String("import")) {
            // Taken while the import runs, which waits in a loop of its own.
            QTimer::singleShot(0, main, [main, path, files] {
                QTimer::singleShot(700, main, [main, path] {
                    if (!main->FrmProgress()->grab().save(path, "PNG"))
                        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                });
                main->OpenFile(files.value(0));
                main->close();
            });
            return;
        }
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
        } else if (window == QLatin1String("converter") || window == QLatin1String("preview")) {
            TFrmConvert *converter = main->FrmConvert();
            for (const QString &file : files)
                converter->AddSourceFile(file);
            target = converter;
            if (window == QLatin1String("preview")) {
                // The full targets of the rows, named by a pattern.
                converter->EdtFileName->setText(QStringLiteral("%n %c"));
                converter->show();
                converter->BtnPreviewClick();
                target = converter->DlgPreview;
            }
        } else if (window == QLatin1String("pool")) {
            main->FrmFilePool()->MemPool->setPlainText(QStringLiteral("Concert, part 1\nConcert, part 2\nEncore\n"));
            target = main->FrmFilePool();
        } else if (window == QLatin1String("status")) {
            // In the middle of a run: the second of three files, the first done.
            TFrmProgress *status = main->FrmProgress();
            status->BeginRun(3);
            const QString source = files.value(1, QStringLiteral("/home/user/Music/Interview.wav"));
            status->ShowFile(source, PathWithoutExtension(source) + QStringLiteral(".mp3"), 2, main);
            RunProgress progress;
            progress.total = 3;
            progress.started = 2;
            progress.finished = 1;
            progress.elapsedMs = 4200;
            progress.remainingMs = 8400;
            status->ShowProgress(progress);
            target = status;
        } else if (window == QLatin1String("playlist")) {
            TFrmPlayList *list = main->FrmPlayList();
            for (const QString &file : files)
                list->AddEntry(file);
            if (list->LisPlayList->topLevelItemCount() > 1)
                list->LisPlayList->topLevelItem(1)->setSelected(true);
            target = list;
        } else if (window == QLatin1String("recording")) {
            // The first document records for a few seconds before the picture: meter and waveform.
            main->MenRecordClick();
            QTimer::singleShot(3000, main, [main, path] {
                if (!main->grab().save(path, "PNG"))
                    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                main->MenStopClick();
                if (TFrmAudio *d = main->activeDocument())
                    d->document().Modified = false;
                main->close();
            });
            return;
        } else if (window == QLatin1String("input")) {
            // From the program's own loop, which the first showing may come before.
            QTimer::singleShot(0, main, [main, path] {
                takeModalLater(main, path);
                if (TFrmAudio *document = main->activeDocument())
                    document->BtnStartPos->click();
                main->close();
            });
            return;
        } else if (window == QLatin1String("message")) {
            QTimer::singleShot(0, main, [main, path] {
                takeModalLater(main, path);
                const QString key = QStringLiteral("FrmConv.m_aMFileExists");
                main->ShowMessageDialog(main->LookupText(key, EnglishText(key))
                                            .replace(QStringLiteral("%s"), QStringLiteral("Interview.mp3")),
                                        DialogKind::Confirmation,
                                        DialogButton::Yes | DialogButton::YesToAll | DialogButton::No
                                            | DialogButton::Cancel);
                main->close();
            });
            return;
        } else if (window == QLatin1String("documents")) {
            for (const QString &file : files)
                main->OpenFile(file);
        } else if (!window.isEmpty() && window != QLatin1String("main") && window != QLatin1String("recordnext")) {
            std::fprintf(stderr, "no window called %s\n", qPrintable(window));
        }
        // Shown as its menu item shows it, but without waiting in it, so the picture can be
        // taken.
        if (target != main && !target->isVisible())
            target->show();
        // Give the layouts and the document window a moment to settle before the picture.
        QTimer::singleShot(settleMs, main, [main, target, path] {
            save(target, path);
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
