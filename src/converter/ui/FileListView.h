// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QList>
#include <QPoint>
#include <QTreeWidget>
#include <QUrl>

class QMimeData;

/// The converter's file list: a report-style list that tells its window about presses,
/// double clicks and drops, and drags one row at a time to another place in itself.
/// Lives in the user-interface thread like every widget.
class FileListView : public QTreeWidget
{
    Q_OBJECT

public:
    explicit FileListView(QWidget *parent = nullptr);

    /// Starts a drag of a row once the mouse, still pressed, has moved `distance` pixels from
    /// the press that armed it.
    void BeginDrag(int distance);

    /// The data a row drag carries; any list of this kind accepts it.
    static QMimeData *RowDragData();
    static bool IsRowDrag(const QMimeData *data);

signals:
    void mouseDown(Qt::MouseButton button, const QPoint &position);
    void doubleClick();
    /// A row dragged from a list of this kind was dropped at position (viewport coordinates).
    void rowDropped(const QPoint &position);
    /// Files were dropped from a file manager.
    void filesDropped(const QList<QUrl> &urls);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QPoint m_pressPosition;
    int m_dragDistance = -1;
    bool m_inDoubleClick = false;
};
