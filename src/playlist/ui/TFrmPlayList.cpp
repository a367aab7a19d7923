// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "playlist/ui/TFrmPlayList.h"

#include "files/TypeLists.h"
#include "playlist/PlayListPlayer.h"
#include "playlist/PlayListRules.h"
#include "presentation/TimeText.h"
#include "presentation/ui/AppContext.h"
#include "presentation/ui/CaptionWidth.h"
#include "presentation/ui/Named.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {
qint32 clampToInt(qint64 ms)
{
    // Negative positions show as 0, and lengths beyond the 32-bit range show as its maximum
    // instead of wrapping.
    return qint32(std::clamp<qint64>(ms, 0, std::numeric_limits<qint32>::max()));
}
} // namespace

// The main window is the parent, so the dialog stays above it and is destroyed with it.
TFrmPlayList::TFrmPlayList(AppContext &context, PlayListPlayer &player)
    : QDialog(context.mainWindow())
    , m_context(context)
    , m_player(player)
{
    setObjectName(QStringLiteral("TFrmPlayList"));
    setWindowTitle(QStringLiteral("Playlist"));
    setModal(true);
    setAcceptDrops(true);
    // Down to 400 x 150, unless the buttons' texts in this language and font need more.
    KeepMinimumForCaptions(this, QSize(400, 150));
    resize(560, 360);

    LisPlayList = Named<QTreeWidget>(this, "LisPlayList");
    LisPlayList->setColumnCount(4);
    LisPlayList->setHeaderLabels({QStringLiteral("Filename"), QStringLiteral("Size"),
                                  QStringLiteral("Date"), QStringLiteral("Path")});
    // The path column stays in every row as the source of what is played, but is never shown.
    LisPlayList->setColumnHidden(ColPath, true);
    LisPlayList->setRootIsDecorated(false);
    LisPlayList->setUniformRowHeights(true);
    LisPlayList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The toolkit's own sorting stays off; LisPlayListColumnClick reorders the items itself so
    // that selection and the current row can be carried along.
    LisPlayList->setSortingEnabled(false);
    QHeaderView *header = LisPlayList->header();
    header->setSectionsClickable(true);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(ColName, QHeaderView::Stretch);
    header->setSectionResizeMode(ColSize, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(ColDate, QHeaderView::ResizeToContents);
    LisPlayList->headerItem()->setTextAlignment(ColSize, Qt::AlignRight | Qt::AlignVCenter);
    LisPlayList->headerItem()->setTextAlignment(ColDate, Qt::AlignRight | Qt::AlignVCenter);

    PnlButtons = Named<QWidget>(this, "PnlButtons");
    auto button = [this](QPushButton *&b, const char *name, const QString &caption) {
        b = Named<QPushButton>(PnlButtons, name);
        b->setText(caption);
        // Without this, a dialog's buttons can become the default on focus, and Enter would press
        // Add or Clear.
        b->setAutoDefault(false);
    };
    button(BtnAdd, "BtnAdd", QStringLiteral("Add"));
    button(BtnRemove, "BtnRemove", QStringLiteral("Remove"));
    button(BtnClear, "BtnClear", QStringLiteral("Clear"));
    button(BtnPlay, "BtnPlay", QStringLiteral("Play"));
    button(BtnStop, "BtnStop", QStringLiteral("Stop"));
    LblFileName = Named<QLabel>(PnlButtons, "LblFileName");
    LblFileName->setText(QStringLiteral("..."));
    // A long name gives way to the times, never the other way round.
    LblFileName->setMinimumWidth(1);
    // The label's own width does not widen the panel; a long name is cut instead of pushing the
    // two time labels out.
    LblFileName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    LblPlayPos = Named<QLabel>(PnlButtons, "LblPlayPos");
    LblPlayPos->setText(ZeroTimeText(false));
    LblPos = Named<QLabel>(PnlButtons, "LblPos");
    LblPos->setText(ZeroTimeText(false));

    // Distances from the right edge as designed, scaled for the screen.
    const int edge = context.ScaleForScreen(9);
    auto *times = new QHBoxLayout;
    times->setSpacing(0);
    times->addWidget(LblFileName, 1);
    times->addSpacing(context.ScaleForScreen(12));
    times->addWidget(LblPlayPos);
    times->addSpacing(context.ScaleForScreen(12));
    times->addWidget(LblPos);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(context.ScaleForScreen(6));
    buttons->addWidget(BtnAdd);
    buttons->addWidget(BtnRemove);
    buttons->addWidget(BtnClear);
    buttons->addStretch(1);
    buttons->addWidget(BtnPlay);
    buttons->addWidget(BtnStop);
    auto *panel = new QVBoxLayout(PnlButtons);
    panel->setContentsMargins(edge, context.ScaleForScreen(4), edge, edge);
    panel->addLayout(times);
    panel->addLayout(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(LisPlayList, 1);
    layout->addWidget(PnlButtons);

    TimPlay = Named<QTimer>(this, "TimPlay");
    // Every 50 ms tick both refreshes the time labels and notices the end of an entry, so the gap
    // between entries is at most about one interval.
    TimPlay->setInterval(50);

    connect(BtnAdd, &QPushButton::clicked, this, &TFrmPlayList::BtnAddClick);
    connect(BtnRemove, &QPushButton::clicked, this, &TFrmPlayList::BtnRemoveClick);
    connect(BtnClear, &QPushButton::clicked, this, &TFrmPlayList::BtnClearClick);
    connect(BtnPlay, &QPushButton::clicked, this, &TFrmPlayList::BtnPlayClick);
    connect(BtnStop, &QPushButton::clicked, this, &TFrmPlayList::BtnStopClick);
    // A double-click runs the same restart as Play, which then begins at the first selected row.
    connect(LisPlayList, &QTreeWidget::itemDoubleClicked, this, &TFrmPlayList::BtnPlayClick);
    connect(header, &QHeaderView::sectionClicked, this, &TFrmPlayList::LisPlayListColumnClick);
    connect(TimPlay, &QTimer::timeout, this, &TFrmPlayList::TimPlayTimer);
}

void TFrmPlayList::showEvent(QShowEvent *event)
{
    // The kept texts are read on each show. Before the first show m_kept is empty and showFailure
    // falls back to the English text.
    m_kept = m_context.ApplySection(this, QStringLiteral("FrmPlay"));
    QDialog::showEvent(event);
}

void TFrmPlayList::done(int result)
{
    // Accept, reject and closing all end in done, so playback and the timer never outlive the
    // visible window.
    BtnStopClick();
    QDialog::done(result);
}

void TFrmPlayList::AddEntry(const QString &path)
{
    const PlayListEntry entry = PlayListEntryFor(path);
    // The four texts go in the order of the Column enum, so ColPath reads back the path.
    auto *item = new QTreeWidgetItem({entry.name, entry.size, entry.date, entry.path});
    item->setTextAlignment(ColSize, Qt::AlignRight | Qt::AlignVCenter);
    item->setTextAlignment(ColDate, Qt::AlignRight | Qt::AlignVCenter);
    item->setToolTip(ColName, entry.path);
    LisPlayList->addTopLevelItem(item);
}

QStringList TFrmPlayList::Paths() const
{
    QStringList paths;
    for (int row = 0; row < LisPlayList->topLevelItemCount(); ++row)
        paths << LisPlayList->topLevelItem(row)->text(ColPath);
    return paths;
}

void TFrmPlayList::BtnAddClick()
{
    // The file dialog is made once and reused, so it keeps its folder between Add clicks.
    if (!OpdFiles) {
        OpdFiles = Named<QFileDialog>(this, "OpdFiles");
        OpdFiles->setFileMode(QFileDialog::ExistingFiles);
        OpdFiles->setAcceptMode(QFileDialog::AcceptOpen);
        OpdFiles->setNameFilters(
            FilterTextToNameFilters(QStringLiteral("Audio files|*.mp3;*.wav|MP3|*.mp3|WAV|*.wav")));
    }
    if (OpdFiles->exec() != QDialog::Accepted)
        return;
    for (const QString &path : OpdFiles->selectedFiles())
        AddEntry(path);
}

void TFrmPlayList::dragEnterEvent(QDragEnterEvent *event)
{
    // Any drag with URLs is accepted here; which of them are taken is decided only on drop.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TFrmPlayList::dropEvent(QDropEvent *event)
{
    for (const QUrl &url : event->mimeData()->urls()) {
        // Remote URLs and files that are not WAV or MP3 are skipped without a message.
        if (url.isLocalFile() && IsPlayListDropType(url.toLocalFile()))
            AddEntry(url.toLocalFile());
    }
    event->acceptProposedAction();
}

int TFrmPlayList::firstSelectedRow() const
{
    for (int row = 0; row < LisPlayList->topLevelItemCount(); ++row) {
        if (LisPlayList->topLevelItem(row)->isSelected())
            return row;
    }
    return -1;
}

void TFrmPlayList::dropPlayingEntry()
{
    // The row pointer is cleared even when nothing plays; the player is only stopped and closed
    // when an entry was started and not yet closed.
    m_currentItem = nullptr;
    if (m_playing) {
        m_player.stop();
        m_player.close();
        m_playing = false;
    }
}

void TFrmPlayList::BtnRemoveClick()
{
    const QList<QTreeWidgetItem *> selected = LisPlayList->selectedItems();
    if (selected.isEmpty())
        return;
    // Whether the current row goes must be known before qDeleteAll, which deletes the items the
    // pointer refers to.
    const bool currentGoes = m_currentItem && selected.contains(m_currentItem);
    // The rows above the current one that stay: the current row's place in the changed list.
    int above = 0;
    if (currentGoes) {
        // Example: rows A B C D E, with C current at index 2 and B and C selected. Only A stays
        // above, so above is 1, and after removal the list A D E resumes at index 1, which is D,
        // the row that followed C.
        const int at = LisPlayList->indexOfTopLevelItem(m_currentItem);
        for (int row = 0; row < at; ++row)
            above += LisPlayList->topLevelItem(row)->isSelected() ? 0 : 1;
    }
    // Cleared before the deletion so the pointer never refers to a deleted item.
    if (currentGoes)
        m_currentItem = nullptr;
    qDeleteAll(selected);

    // An emptied list goes through Clear, which stops the timer and the player and resets the
    // indexes.
    if (LisPlayList->topLevelItemCount() == 0) {
        BtnClearClick();
        return;
    }
    if (!currentGoes) {
        // The current row stayed, but rows above it may have gone, so its index is taken again
        // from the item.
        if (m_currentItem)
            m_current = LisPlayList->indexOfTopLevelItem(m_currentItem);
        return;
    }
    // A removed entry is not heard any more; the one that followed it takes its turn.
    dropPlayingEntry();
    if (TimPlay->isActive()) {
        m_resumeAt = above;
        // m_current is set to the row before the resume row, as if that row had played last; the
        // label reads "..." until the next entry starts.
        m_current = above - 1;
        LblFileName->setText(QStringLiteral("..."));
    } else {
        // With the timer stopped nothing resumes; the next Play starts afresh.
        m_current = -1;
    }
}

void TFrmPlayList::BtnClearClick()
{
    // Taken before anything is stopped, so that the label is reset only when something was
    // actually running.
    const bool running = TimPlay->isActive() || m_playing;
    TimPlay->stop();
    dropPlayingEntry();
    LisPlayList->clear();
    m_current = -1;
    m_resumeAt = -1;
    if (running)
        LblFileName->setText(QStringLiteral("..."));
}

void TFrmPlayList::BtnPlayClick()
{
    // Play always restarts: a running entry is stopped, and the next tick starts at the first
    // selected row or row 0.
    if (m_playing)
        BtnStopClick();
    m_current = -1;
    m_currentItem = nullptr;
    m_resumeAt = -1;
    TimPlay->start();
}

void TFrmPlayList::BtnStopClick()
{
    TimPlay->stop();
    m_resumeAt = -1;
    // With nothing playing, Stop only halts the timer and leaves m_current as it was.
    if (!m_playing)
        return;
    bool stopped = true;
    // A player that has already stopped on its own is not told to stop again.
    if (!m_player.isStopped())
        stopped = m_player.stop();
    m_current = -1;
    m_currentItem = nullptr;
    LblFileName->setText(QStringLiteral("..."));
    // The failure is shown only after the state and label are reset, so the window is consistent
    // while the modal message runs.
    if (!stopped)
        showFailure(QStringLiteral("FrmPlay.m_aMStopFailed"), "Stop failed.", m_player.errorText());
}

void TFrmPlayList::TimPlayTimer()
{
    // A message shown from a tick runs an event loop of its own; the toolkit does not fire
    // this timer again before the tick has returned, so the list waits for the answer.
    tick();
}

void TFrmPlayList::tick()
{
    // If nothing plays and no entry could be started, the tick ends. After the last row the timer
    // has already been stopped; after a failed row the next tick tries the row after it.
    if (!m_playing && !startNextEntry())
        return;
    if (m_player.isPlaying()) {
        // m_current 2 of 5 rows shows "name (3/5)".
        LblFileName->setText(PlayListLabel(m_playingName, m_current, LisPlayList->topLevelItemCount()));
        LblPlayPos->setText(m_context.TimeLabelText(clampToInt(m_player.position())));
        LblPos->setText(m_context.TimeLabelText(clampToInt(m_player.length())));
        return;
    }
    // The entry has ended or was stopped. The flag is cleared before anything can fail, so a
    // failure is told once and the next tick goes on with the next entry.
    const QString failure = m_player.failure();
    m_playing = false;
    m_player.stop();
    m_player.close();
    if (!failure.isEmpty())
        showFailure(QStringLiteral("FrmPlay.m_aMPlaybackFailed"), "Playback failed.", failure);
}

bool TFrmPlayList::startNextEntry()
{
    int index;
    if (m_resumeAt >= 0) {
        // A pending resume row is used once and cleared.
        index = std::exchange(m_resumeAt, -1);
        LisPlayList->clearSelection();
    } else {
        // Starting afresh with row 3 selected gives 3; after row 3 it gives 4. On a fresh start
        // the user's selection is left as it is; while moving on, only the new row is selected.
        index = NextPlayListIndex(m_current, firstSelectedRow());
        if (m_current != -1)
            LisPlayList->clearSelection();
    }
    // The row counts as started before it is opened: one that cannot be played is passed
    // over by the next tick, never tried again and again.
    m_current = index;
    m_currentItem = nullptr;
    // An index at or past the count means the list is done. BtnStopClick then only stops the
    // timer, because m_playing is false.
    if (index >= LisPlayList->topLevelItemCount()) {
        BtnStopClick();
        return false;
    }
    QTreeWidgetItem *item = LisPlayList->topLevelItem(index);
    m_currentItem = item;
    item->setSelected(true);
    LisPlayList->scrollToItem(item);
    const QString path = item->text(ColPath);
    // errorText describes the last command, so it is read before close, which would otherwise
    // become the last command.
    if (!m_player.open(path) || !m_player.play()) {
        const QString reason = m_player.errorText();
        m_player.close();
        showFailure(QStringLiteral("FrmPlay.m_aMPlaybackFailed"), "Playback failed.", reason);
        // m_playing stays false and m_current already holds this row, so the next tick moves past
        // it.
        return false;
    }
    m_playing = true;
    // The name is kept apart from the row, so the label still works if the row is removed while it
    // plays.
    m_playingName = FileNameOf(path);
    return true;
}

void TFrmPlayList::showFailure(const QString &keptKey, const char *english, const QString &reason)
{
    // The section's translated text is used when present; otherwise the English text passed in.
    const QString text = m_kept.value(keptKey, QString::fromUtf8(english));
    m_context.ShowMessageDialog(text, DialogKind::Error, DialogButton::OK, reason);
}

void TFrmPlayList::LisPlayListColumnClick(int column)
{
    // Only the three visible columns sort; ColPath and beyond are ignored.
    if (column < 0 || column >= ColPath)
        return;
    m_sortState = NextSortState(m_sortState, column);
    // A positive state is ascending; NextSortState never returns 0 after a click.
    const bool ascending = m_sortState > 0;
    const int count = LisPlayList->topLevelItemCount();
    QStringList texts;
    for (int row = 0; row < count; ++row)
        texts << LisPlayList->topLevelItem(row)->text(column);
    const std::vector<int> order = PlayListSortOrder(texts, ascending);

    // Taking the rows out drops their selection: keep it by row.
    QList<QTreeWidgetItem *> rows;
    QList<bool> selected;
    for (int row = 0; row < count; ++row) {
        rows << LisPlayList->topLevelItem(row);
        selected << rows.last()->isSelected();
    }
    // takeTopLevelItem does not delete the items; rows still holds them for reinsertion in sorted
    // order.
    while (LisPlayList->topLevelItemCount() > 0)
        LisPlayList->takeTopLevelItem(0);
    for (int row : order)
        LisPlayList->addTopLevelItem(rows.at(row));
    // Selection is restored only after all rows are back in the list. The name column is rebuilt
    // from the hidden path.
    for (int row : order) {
        QTreeWidgetItem *item = rows.at(row);
        item->setSelected(selected.at(row));
        item->setText(ColName, FileNameOf(item->text(ColPath)));
    }
    // The index follows the playing row to its new place.
    if (m_currentItem)
        m_current = LisPlayList->indexOfTopLevelItem(m_currentItem);
    LisPlayList->header()->setSortIndicatorShown(true);
    LisPlayList->header()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}
