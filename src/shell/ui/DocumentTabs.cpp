// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "shell/ui/DocumentTabs.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QTabBar>
#include <QTimer>

namespace {
// Marks the menu items that updateWindowList adds, so that the next rebuild removes only those and
// leaves the menu's own items in place.
const char *const kWindowListItem = "wavorinWindowListItem";

/// Reorders the tab row by dragging: any button but the right one starts a drag at once,
/// without a movement threshold, and the selected tab goes where it is dropped.
class TabDrag : public QObject
{
public:
    // Parented to the tab bar, so it is deleted along with the bar.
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
        // The filter never consumes the press, so the tab bar still selects the tab under the
        // cursor; by release time the selected tab is the pressed one. The right button is left to
        // the context menu.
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
        // A release outside the bar, or over no tab, or over the selected tab itself, moves
        // nothing.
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

DocumentTabs::DocumentTabs(QTabBar *tabs, QMdiArea *area, QMenu *windowMenu, QMenu *popup,
                           std::function<QString(const QString &)> caption, QObject *parent)
    : QObject(parent)
    , m_tabs(tabs)
    , m_area(area)
    , m_windowMenu(windowMenu)
    , m_caption(std::move(caption))
{
    new TabDrag(m_tabs);
    // The index is -1 once the last tab is gone, and then there is no window to bring forward.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (index < 0)
            return;
        // Tab data holds the sub-window as a QObject pointer; the cast yields null for anything
        // else, and the selection is then ignored.
        if (auto *window = qobject_cast<QMdiSubWindow *>(m_tabs->tabData(index).value<QObject *>())) {
            window->show();
            window->raise();
            m_area->setActiveSubWindow(window);
        }
    });
    // The popup opens at the clicked point, mapped from tab bar coordinates to the screen.
    connect(m_tabs, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint &at) { popup->popup(m_tabs->mapToGlobal(at)); });
    // The numbered window list is rebuilt both when the menu opens and whenever another sub-window
    // becomes active, so its check mark follows the active one.
    connect(m_windowMenu, &QMenu::aboutToShow, this, &DocumentTabs::updateWindowList);
    connect(m_area, &QMdiArea::subWindowActivated, this, &DocumentTabs::updateWindowList);
}

// Linear search over the tabs by the stored pointer; -1 when the window has no tab.
int DocumentTabs::tabOf(const QObject *window) const
{
    for (int i = 0; i < m_tabs->count(); ++i) {
        if (m_tabs->tabData(i).value<QObject *>() == window)
            return i;
    }
    return -1;
}

void DocumentTabs::add(QMdiSubWindow *window, const QString &file)
{
    const int tab = m_tabs->addTab(m_caption(file));
    m_tabs->setTabData(tab, QVariant::fromValue<QObject *>(window));
    // The tab goes with its window, however the window ends.
    QObject *owner = window;
    connect(window, &QObject::destroyed, m_tabs, [this, owner] {
        const int index = tabOf(owner);
        if (index >= 0)
            m_tabs->removeTab(index);
        // The sub-window list forgets the window only after it is gone.
        QTimer::singleShot(0, this, &DocumentTabs::updateWindowList);
    });
    connect(window, &QWidget::windowTitleChanged, this, &DocumentTabs::updateWindowList);
}

// Setting the current index emits currentChanged, whose handler shows, raises and activates the
// window; false means the window has no tab.
bool DocumentTabs::select(QMdiSubWindow *window)
{
    const int tab = tabOf(window);
    if (tab < 0)
        return false;
    m_tabs->setCurrentIndex(tab);
    return true;
}

void DocumentTabs::setCaption(QMdiSubWindow *window, const QString &file)
{
    const int tab = tabOf(window);
    if (tab >= 0)
        m_tabs->setTabText(tab, m_caption(file));
}

// After this, the destroyed handler finds no tab for the window and only refreshes the list.
void DocumentTabs::remove(QMdiSubWindow *window)
{
    const int tab = tabOf(window);
    if (tab >= 0)
        m_tabs->removeTab(tab);
}

QMdiSubWindow *DocumentTabs::selected() const
{
    const int tab = m_tabs->currentIndex();
    if (tab < 0)
        return nullptr;
    return qobject_cast<QMdiSubWindow *>(m_tabs->tabData(tab).value<QObject *>());
}

// Deleting the marked items also removes the separator added by the last rebuild; with no
// sub-windows the menu is left without any list.
void DocumentTabs::updateWindowList()
{
    for (QAction *item : m_windowMenu->actions()) {
        if (item->property(kWindowListItem).toBool())
            delete item;
    }
    const QList<QMdiSubWindow *> windows = m_area->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    m_windowMenu->addSeparator()->setProperty(kWindowListItem, true);
    QMdiSubWindow *active = m_area->currentSubWindow();
    int number = 0;
    for (QMdiSubWindow *window : windows) {
        ++number;
        // Windows are numbered from 1 in creation order, and the ampersand makes each number the
        // item's keyboard accelerator.
        QAction *item = m_windowMenu->addAction(QStringLiteral("&%1 %2").arg(number).arg(window->windowTitle()));
        item->setProperty(kWindowListItem, true);
        item->setCheckable(true);
        item->setChecked(window == active);
        // The window is captured as a raw pointer; the list is rebuilt soon after a window is
        // destroyed, which removes this item with it.
        connect(item, &QAction::triggered, this, [this, window] {
            if (window->isMinimized())
                window->showNormal();
            m_area->setActiveSubWindow(window);
        });
    }
}
