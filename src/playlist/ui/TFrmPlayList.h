// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include "presentation/InterfaceTexts.h"

#include <QDialog>
#include <QString>

class QFileDialog;
class QLabel;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class AppContext;
class PlayListPlayer;

/// The playlist window: plays a list of WAV and MP3 files one after the other through a player
/// of its own, driven by a 50 ms timer. Lives in the user-interface thread.
class TFrmPlayList : public QDialog
{
    Q_OBJECT

public:
    /// player must outlive the window's use of it; the window never closes the program's
    /// documents' devices, only this one.
    TFrmPlayList(AppContext &context, PlayListPlayer &player);

    /// Columns of LisPlayList; the path column is hidden and holds what is played.
    enum Column { ColName = 0, ColSize = 1, ColDate = 2, ColPath = 3 };

    QTreeWidget *LisPlayList = nullptr;
    QWidget *PnlButtons = nullptr;
    QPushButton *BtnAdd = nullptr;
    QPushButton *BtnRemove = nullptr;
    QPushButton *BtnClear = nullptr;
    QPushButton *BtnPlay = nullptr;
    QPushButton *BtnStop = nullptr;
    QLabel *LblFileName = nullptr;
    QLabel *LblPlayPos = nullptr;
    QLabel *LblPos = nullptr;
    QTimer *TimPlay = nullptr;
    /// Made at the first Add.
    QFileDialog *OpdFiles = nullptr;

    /// Appends a row for a file; the file is taken as it is, whether or not it exists.
    void AddEntry(const QString &path);
    /// The full paths of the rows from the top.
    QStringList Paths() const;

    /// Whether an entry has been started and not yet closed.
    bool isPlaying() const { return m_playing; }
    /// The row started last, or -1.
    int currentIndex() const { return m_current; }

public slots:
    void BtnAddClick();
    void BtnRemoveClick();
    void BtnClearClick();
    void BtnPlayClick();
    void BtnStopClick();
    void TimPlayTimer();
    /// A click on a column title.
    void LisPlayListColumnClick(int column);

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void tick();
    bool startNextEntry();
    int firstSelectedRow() const;
    /// Closes the player after its row has gone from the list.
    void dropPlayingEntry();
    void showFailure(const QString &keptKey, const char *english, const QString &reason);

    AppContext &m_context;
    PlayListPlayer &m_player;
    KeptTexts m_kept;
    bool m_playing = false;
    int m_current = -1;
    /// The row of m_current, so that the index follows it when rows go or move.
    QTreeWidgetItem *m_currentItem = nullptr;
    /// The name shown while an entry plays; taken when it starts, its row may go meanwhile.
    QString m_playingName;
    /// The row the next start takes instead of the one after m_current (its row went); -1 none.
    int m_resumeAt = -1;
    int m_sortState = 0;
};
