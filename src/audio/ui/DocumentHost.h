// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QList>
#include <QString>

class TFrmAudio;

/// What the document commands and the document windows need of the frame they live in: the
/// document windows with their tabs, the Play and Pause tool buttons and the recent-files
/// menu. The main window implements it; nothing here reaches its controls directly.
class DocumentHost
{
public:
    virtual ~DocumentHost() = default;

    /// Creates a document window with its tab at the end of the tab row, selected, and returns
    /// it; its marker panels follow the View menu's switches.
    virtual TFrmAudio *NewDocumentWindow(const QString &file) = 0;
    /// The active document window, or none.
    virtual TFrmAudio *activeDocument() const = 0;
    /// Every document window, in the order of creation.
    virtual QList<TFrmAudio *> documentWindows() const = 0;
    /// Selects the window's tab and sets the Play and Pause buttons for its device.
    virtual void ActivateDocumentTab(TFrmAudio *window) = 0;
    virtual void SetDocumentTabCaption(const QString &file, TFrmAudio *window) = 0;
    /// Takes the tab of a window that is closing off the tab row.
    virtual void RemoveDocumentTab(TFrmAudio *window) = 0;
    /// Shows Pause instead of Play on the tool bar (playing), or Play.
    virtual void ShowPlayButton(bool playing) = 0;
    /// Puts a path into the recent-files menu: at the top, or below the items already there.
    virtual void AddRecentFile(const QString &path, bool atTop) = 0;
    /// Takes the top line off the filename pool for the next recording of a series, when use
    /// is set and the pool offers one (an empty top line blocks it); empty otherwise.
    virtual QString TakePoolName(bool use) = 0;
};
