// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// The tab row over the document windows: one tab per document, kept in step with the windows,
// and the "Window" menu's list of them.
#include "shell/ui/TFrmMain.h"

#include "audio/MediaDevice.h"
#include "audio/ui/TFrmAudio.h"
#include "files/TypeLists.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

namespace {
const char *const kWindowListItem = "wavorinWindowListItem";

int tabOf(QTabBar *tabs, const QObject *window)
{
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->tabData(i).value<QObject *>() == window)
            return i;
    }
    return -1;
}

/// Reorders the tab row by dragging: any button but the right one starts a drag at once,
/// without a movement threshold, and the selected tab goes where it is dropped.
class TabDrag : public QObject
{
public:
    explicit TabDrag(QTabBar *tabs)
        : QObject(tabs)
        , m_tabs(tabs)
    {
        tabs->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_tabs)
            return false;
        if (event->type() == QEvent::MouseButtonPress) {
            if (static_cast<QMouseEvent *>(event)->button() != Qt::RightButton) {
                m_dragging = true;
                m_tabs->setCursor(Qt::DragMoveCursor);
            }
        } else if (event->type() == QEvent::MouseButtonRelease && m_dragging) {
            m_dragging = false;
            m_tabs->unsetCursor();
            drop(static_cast<QMouseEvent *>(event)->position().toPoint());
        }
        return false;
    }

private:
    void drop(const QPoint &at)
    {
        if (!m_tabs->rect().contains(at))
            return;
        for (int i = 0; i < m_tabs->count(); ++i) {
            if (m_tabs->tabRect(i).contains(at)) {
                const int selected = m_tabs->currentIndex();
                if (selected >= 0 && i != selected)
                    m_tabs->moveTab(selected, i);
                return;
            }
        }
    }

    QTabBar *m_tabs;
    bool m_dragging = false;
};
} // namespace

void TFrmMain::SetUpDocumentTabs()
{
    new TabDrag(PgcWindows);
    connect(PgcWindows, &QTabBar::currentChanged, this, [this](int index) {
        if (index < 0)
            return;
        if (auto *window = qobject_cast<TFrmAudio *>(PgcWindows->tabData(index).value<QObject *>())) {
            window->show();
            window->raise();
            MdiArea->setActiveSubWindow(window);
        }
    });
    connect(PgcWindows, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopWindows->popup(PgcWindows->mapToGlobal(at)); });
    connect(MenWindow, &QMenu::aboutToShow, this, &TFrmMain::UpdateWindowList);
    connect(MdiArea, &QMdiArea::subWindowActivated, this, &TFrmMain::UpdateWindowList);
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

    const int tab = PgcWindows->addTab(DocumentTabCaption(file));
    PgcWindows->setTabData(tab, QVariant::fromValue<QObject *>(window));
    // The tab goes with its window, however the window ends.
    QObject *owner = window;
    connect(window, &QObject::destroyed, PgcWindows, [this, owner] {
        const int index = tabOf(PgcWindows, owner);
        if (index >= 0)
            PgcWindows->removeTab(index);
        // The sub-window list forgets the window only after it is gone.
        QTimer::singleShot(0, this, &TFrmMain::UpdateWindowList);
    });
    connect(window, &QWidget::windowTitleChanged, this, &TFrmMain::UpdateWindowList);
    MdiArea->setActiveSubWindow(window);
    // The window became active before it had a tab: select it and set the tool bar now.
    ActivateDocumentTab(window);
    UpdateWindowList();
    return window;
}

void TFrmMain::ActivateDocumentTab(TFrmAudio *window)
{
    const int tab = tabOf(PgcWindows, window);
    if (tab < 0)
        return;
    PgcWindows->setCurrentIndex(tab);
    ShowPlayButton(window->MdpMedia->mode() == MediaDevice::Mode::Playing);
}

void TFrmMain::SetDocumentTabCaption(const QString &file, TFrmAudio *window)
{
    const int tab = tabOf(PgcWindows, window);
    if (tab >= 0)
        PgcWindows->setTabText(tab, DocumentTabCaption(file));
}

void TFrmMain::RemoveDocumentTab(TFrmAudio *window)
{
    const int tab = tabOf(PgcWindows, window);
    if (tab >= 0)
        PgcWindows->removeTab(tab);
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
    const int tab = PgcWindows->currentIndex();
    if (tab < 0)
        return;
    if (auto *window = qobject_cast<TFrmAudio *>(PgcWindows->tabData(tab).value<QObject *>()))
        window->close();
}

void TFrmMain::UpdateWindowList()
{
    for (QAction *item : MenWindow->actions()) {
        if (item->property(kWindowListItem).toBool())
            delete item;
    }
    const QList<TFrmAudio *> documents = documentWindows();
    if (documents.isEmpty())
        return;
    MenWindow->addSeparator()->setProperty(kWindowListItem, true);
    TFrmAudio *active = activeDocument();
    int number = 0;
    for (TFrmAudio *document : documents) {
        ++number;
        QAction *item = MenWindow->addAction(QStringLiteral("&%1 %2").arg(number).arg(document->windowTitle()));
        item->setProperty(kWindowListItem, true);
        item->setCheckable(true);
        item->setChecked(document == active);
        QMdiSubWindow *window = document;
        connect(item, &QAction::triggered, this, [this, window] {
            if (window->isMinimized())
                window->showNormal();
            MdiArea->setActiveSubWindow(window);
        });
    }
}
