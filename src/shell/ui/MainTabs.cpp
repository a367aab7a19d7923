// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// The main window's document windows: created with their tabs, found, closed.
#include "shell/ui/TFrmMain.h"

#include "audio/MediaDevice.h"
#include "audio/ui/TFrmAudio.h"
#include "files/TypeLists.h"
#include "shell/ui/DocumentTabs.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

void TFrmMain::SetUpDocumentTabs()
{
    m_tabs = new DocumentTabs(PgcWindows, MdiArea, MenWindow, PopWindows,
                              [this](const QString &file) { return DocumentTabCaption(file); }, this);
}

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
    // The current sub-window stays current while the program is not the active application.
    return qobject_cast<TFrmAudio *>(MdiArea->currentSubWindow());
}

QString TFrmMain::DocumentTabCaption(const QString &file)
{
    return file.isEmpty() ? keptTexts().unnamed : FileNameOf(file);
}

TFrmAudio *TFrmMain::NewDocumentWindow(const QString &file)
{
    TFrmAudio *active = activeDocument();
    const bool normal = active && !active->isMaximized();

    auto *window = new TFrmAudio(*this, *m_documents);
    MdiArea->addSubWindow(window);
    window->showMaximized();
    window->PnlStartPos->setVisible(MenStartPos->isChecked());
    window->PnlEndPos->setVisible(MenEndPos->isChecked());
    if (normal)
        window->showNormal();

    m_tabs->add(window, file);
    MdiArea->setActiveSubWindow(window);
    // The window became active before it had a tab: select it and set the tool bar now.
    ActivateDocumentTab(window);
    UpdateWindowList();
    return window;
}

void TFrmMain::ActivateDocumentTab(TFrmAudio *window)
{
    if (!m_tabs->select(window))
        return;
    ShowPlayButton(window->MdpMedia->mode() == MediaDevice::Mode::Playing);
}

void TFrmMain::SetDocumentTabCaption(const QString &file, TFrmAudio *window)
{
    m_tabs->setCaption(window, file);
}

void TFrmMain::RemoveDocumentTab(TFrmAudio *window)
{
    m_tabs->remove(window);
}

void TFrmMain::ShowPlayButton(bool playing)
{
    BtnPause->setVisible(playing);
    BtnPlay->setVisible(!playing);
}

void TFrmMain::MenCloseClick()
{
    if (TFrmAudio *d = activeDocument())
        d->close();
}

void TFrmMain::MenCloseAllClick()
{
    // From the back to the front window; a Cancel keeps only that one.
    for (QMdiSubWindow *w : MdiArea->subWindowList(QMdiArea::StackingOrder)) {
        if (auto *d = qobject_cast<TFrmAudio *>(w))
            d->close();
    }
}

void TFrmMain::PopCloseClick()
{
    // The pop-up acts on the selected tab; a right click never changes the selection.
    if (QMdiSubWindow *window = m_tabs->selected())
        window->close();
}

void TFrmMain::UpdateWindowList()
{
    m_tabs->updateWindowList();
}
