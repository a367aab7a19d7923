// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTabBar;

/// The tab row over the child windows of the main window: one tab per window, selected with its
/// window, reordered by dragging, gone with its window, and the "Window" menu's list of the
/// windows below the menu's fixed items. Knows the windows only as sub-windows.
class DocumentTabs : public QObject
{
    Q_OBJECT

public:
    /// caption turns a document file into its tab's caption; popup opens on a right click.
    DocumentTabs(QTabBar *tabs, QMdiArea *area, QMenu *windowMenu, QMenu *popup,
                 std::function<QString(const QString &file)> caption, QObject *parent = nullptr);

    /// Adds a window (already in the area) with its tab at the end of the row and selects it.
    void add(QMdiSubWindow *window, const QString &file);
    /// Selects the window's tab; false when it has none.
    bool select(QMdiSubWindow *window);
    void setCaption(QMdiSubWindow *window, const QString &file);
    void remove(QMdiSubWindow *window);
    /// The window of the selected tab, or none.
    QMdiSubWindow *selected() const;
    /// Rebuilds the "Window" menu's list of the open windows.
    void updateWindowList();

private:
    int tabOf(const QObject *window) const;

    QTabBar *m_tabs;
    QMdiArea *m_area;
    QMenu *m_windowMenu;
    std::function<QString(const QString &)> m_caption;
};
