// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// The tab row over the document windows: one tab per document, kept in step with the windows.
#include "shell/ui/TFrmMain.h"

#include "audio/ui/TFrmAudio.h"

#include <QAction>
#include <QMdiArea>
#include <QTabBar>
#include <QToolButton>

namespace {
int tabOf(QTabBar *tabs, TFrmAudio *window)
{
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->tabData(i).value<QObject *>() == window)
            return i;
    }
    return -1;
}
} // namespace

QList<TFrmAudio *> TFrmMain::documentWindows() const
{
    QList<TFrmAudio *> documents;
    for (QMdiSubWindow *w : MdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (auto *d = qobject_cast<TFrmAudio *>(w))
            documents << d;
    }
    return documents;
}

TFrmAudio *TFrmMain::activeDocument() const
{
    return qobject_cast<TFrmAudio *>(MdiArea->activeSubWindow());
}

TFrmAudio *TFrmMain::NewDocumentWindow(const QString &file)
{
    TFrmAudio *active = activeDocument();
    const bool normal = active && !active->isMaximized();

    auto *window = new TFrmAudio(this);
    window->PnlStartPos->setVisible(MenStartPos->isChecked());
    window->PnlEndPos->setVisible(MenEndPos->isChecked());
    MdiArea->addSubWindow(window);
    if (normal)
        window->showNormal();
    else
        window->showMaximized();

    const QString caption = file.isEmpty()
                                ? LookupText(QStringLiteral("FrmMain.m_aUnnamed"), QStringLiteral("Unnamed"))
                                : file.mid(file.lastIndexOf(QLatin1Char('/')) + 1);
    const int tab = PgcWindows->addTab(caption);
    PgcWindows->setTabData(tab, QVariant::fromValue<QObject *>(window));
    PgcWindows->setCurrentIndex(tab);
    MdiArea->setActiveSubWindow(window);
    return window;
}

void TFrmMain::ActivateDocumentTab(TFrmAudio *window)
{
    const int tab = tabOf(PgcWindows, window);
    if (tab < 0)
        return;
    PgcWindows->setCurrentIndex(tab);
    const bool playing = window->PlayMode == TFrmAudio::Playing;
    BtnPause->setVisible(playing);
    BtnPlay->setVisible(!playing);
}

void TFrmMain::SetDocumentTabCaption(const QString &file, TFrmAudio *window)
{
    const int tab = tabOf(PgcWindows, window);
    if (tab < 0)
        return;
    PgcWindows->setTabText(tab, file.isEmpty()
                                    ? LookupText(QStringLiteral("FrmMain.m_aUnnamed"), QStringLiteral("Unnamed"))
                                    : file.mid(file.lastIndexOf(QLatin1Char('/')) + 1));
}

void TFrmMain::RemoveDocumentTab(TFrmAudio *window)
{
    const int tab = tabOf(PgcWindows, window);
    if (tab >= 0)
        PgcWindows->removeTab(tab);
}
