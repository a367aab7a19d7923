// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "converter/ui/FileListView.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>

namespace {
const QString kRowFormat = QStringLiteral("application/x-wavorin-list-row");
}

FileListView::FileListView(QWidget *parent)
    : QTreeWidget(parent)
{
    // Drags are this list's own: one row exchanged with another, never moved between them.
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
}

QMimeData *FileListView::RowDragData()
{
    auto *data = new QMimeData;
    data->setData(kRowFormat, QByteArray());
    return data;
}

bool FileListView::IsRowDrag(const QMimeData *data)
{
    return data && data->hasFormat(kRowFormat);
}

void FileListView::BeginDrag(int distance)
{
    m_dragDistance = distance;
}

void FileListView::mousePressEvent(QMouseEvent *event)
{
    m_dragDistance = -1;
    m_pressPosition = event->position().toPoint();
    // The list selects first, so the window sees the row the press chose.
    QTreeWidget::mousePressEvent(event);
    if (!m_inDoubleClick)
        emit mouseDown(event->button(), m_pressPosition);
}

void FileListView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragDistance >= 0 && (event->buttons() & Qt::LeftButton)
        && (event->position().toPoint() - m_pressPosition).manhattanLength() >= m_dragDistance) {
        m_dragDistance = -1;
        auto *drag = new QDrag(this);
        drag->setMimeData(RowDragData());
        drag->exec(Qt::MoveAction);
        return;
    }
    QTreeWidget::mouseMoveEvent(event);
}

void FileListView::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragDistance = -1;
    QTreeWidget::mouseReleaseEvent(event);
}

void FileListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click reaches the window after the double click, as the
    // press that belongs to it.
    m_inDoubleClick = true;
    QTreeWidget::mouseDoubleClickEvent(event);
    m_inDoubleClick = false;
    emit doubleClick();
    emit mouseDown(event->button(), event->position().toPoint());
}

void FileListView::dragEnterEvent(QDragEnterEvent *event)
{
    if (IsRowDrag(event->mimeData()) || event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void FileListView::dragMoveEvent(QDragMoveEvent *event)
{
    if (IsRowDrag(event->mimeData()) || event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void FileListView::dropEvent(QDropEvent *event)
{
    if (IsRowDrag(event->mimeData())) {
        event->acceptProposedAction();
        emit rowDropped(event->position().toPoint());
    } else if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
        emit filesDropped(event->mimeData()->urls());
    } else {
        event->ignore();
    }
}
