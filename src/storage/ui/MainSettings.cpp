// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// The main window's settings: the controls of the options window, the converter and the main
// window are read from the settings file once at start-up and written back once at exit.
#include "shell/ui/TFrmMain.h"

#include "files/TypeLists.h"
#include "converter/ui/TFrmConvert.h"
#include "converter/ui/TFrmFilePool.h"
#include "dialogs/ui/TFrmOptions.h"
#include "playlist/ui/TFrmPlayList.h"
#include "storage/AppSettings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>

namespace {
QWidget *placedWindow(TFrmMain *main, int index)
{
    // The index order follows PlacementKey. Any index beyond 2 gives the playlist.
    switch (index) {
    case 0: return main;
    case 1: return main->FrmConvert();
    case 2: return main->FrmFilePool();
    default: return main->FrmPlayList();
    }
}
} // namespace

void TFrmMain::LoadSettings()
{
    InitFileStore store(InitFileStore::Mode::Xml);
    const QString file = m_folders.settingsFile();
    const bool exists = QFileInfo::exists(file);
    if (exists)
        store.Load(file);

    TFrmOptions *o = m_frmOptions;
    TFrmConvert *c = m_frmConvert;
    // A file that exists but fails to load leaves the store empty. FromStore then yields the
    // defaults meant for a file without entries.
    if (exists) {
        const AppSettings s = AppSettings::FromStore(store, m_folders.storage);
        o->EdtProjectDir->setText(s.projectDir);
        o->EdtProjectDir->setToolTip(s.projectDir);
        o->EdtSuffix->setText(s.autoSuffix);
        o->ChbAutoClose->setChecked(s.autoClose);
        o->ChbAutoMP3->setChecked(s.autoMP3);
        o->ChbMilliseconds->setChecked(s.useMilliseconds);
        o->CbbTheme->setEditText(s.displayTheme);
        o->ChbRecordLimit->setChecked(s.recordLimit);
        o->ChbAutoNext->setChecked(s.autoNext);
        o->ChbUseFilePool->setChecked(s.useFilePool);
        o->EdtRecordLimit->setText(s.recordTime);
        o->CbbBitrate->setEditText(s.mp3Bitrate);
        o->ChbPlaybackLoop->setChecked(s.autoPlayback);
        o->ChkDeleteTempFiles->setChecked(s.deleteTempFiles);
        o->EdtArtist->setText(s.id3Artist);
        o->EdtAlbum->setText(s.id3Album);
        o->EdtYear->setText(s.id3Year);
        c->CbbBitrate->setEditText(s.convMp3Bitrate);
        c->EdtArtist->setText(s.convId3Artist);
        c->EdtAlbum->setText(s.convId3Album);
        c->EdtYear->setText(s.convId3Year);
        // An index the list does not have leaves nothing selected.
        c->CbbTargetFormat->setCurrentIndex(s.convFormat >= 0 && s.convFormat < c->CbbTargetFormat->count()
                                                ? s.convFormat : -1);
        o->ChkLaunchConverter->setChecked(s.openConverter);
        c->ChkAutoClose->setChecked(s.converterAutoClose);
        MenStartPos->setChecked(s.startPos);
        MenEndPos->setChecked(s.endPos);
        m_customBackground = s.custBackgroundImage;
        for (const QString &folder : s.recentFolders)
            c->AddTargetFolder(folder, false);
        for (const QString &path : s.recentFiles)
            AddRecentFile(path, false);
    } else {
        // Without a file, every control keeps its designed state except the project folder.
        const QString project = m_folders.defaultProjectFolder();
        o->EdtProjectDir->setText(project);
        o->EdtProjectDir->setToolTip(project);
    }

    // Placements and the font are read even without a file. The empty store then yields their
    // defaults.
    for (int i = 0; i < kPlacementWindows; ++i)
        RestorePlacement(placedWindow(this, i), QLatin1String(PlacementKey(i)), store);

    // The default font height is taken before the stored font replaces it.
    m_defaultFontHeight = m_mainFont.height;
    ApplyMainFont(ReadMainFont(store, m_mainFont, SystemIconFont(), m_fontFlags));
}

void TFrmMain::RestorePlacement(QWidget *window, const QString &key, InitFileStore &store)
{
    const int w = ScaleForScreen(window->width());
    const int h = ScaleForScreen(window->height());
    // Without a primary screen, a 1024 by 768 screen is assumed.
    QRect screen(0, 0, 1024, 768);
    if (QScreen *primary = QGuiApplication::primaryScreen())
        screen = primary->geometry();
    // Example: a 1920-pixel-wide screen and a scaled width of 800 give left = 560. A window wider
    // than the screen gets 0.
    const int left = qMax(0, (screen.width() - w) / 2);
    const int top = qMax(0, (screen.height() - h) / 2);
    const QRect centred(left, top, w, h);

    // The centred placement's own text is the default, so a missing or empty entry yields the
    // centred rectangle.
    const QString text = store.ReadString(key, PlacementText({false, centred}));
    const Placement placement = ParsePlacement(text, centred);
    // A maximized window keeps its current position and size behind the maximized state.
    if (placement.maximized) {
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
        return;
    }
    window->move(placement.rect.topLeft());
    window->resize(placement.rect.size());
}

void TFrmMain::SaveSettings()
{
    TFrmOptions *o = m_frmOptions;
    TFrmConvert *c = m_frmConvert;
    // Starting from the designed state, each field is then taken from its control.
    AppSettings s;
    s.projectDir = o->EdtProjectDir->text();
    s.autoSuffix = o->EdtSuffix->text();
    s.autoClose = o->ChbAutoClose->isChecked();
    s.autoMP3 = o->ChbAutoMP3->isChecked();
    s.useMilliseconds = o->ChbMilliseconds->isChecked();
    s.displayTheme = o->CbbTheme->currentText();
    s.recordLimit = o->ChbRecordLimit->isChecked();
    s.autoNext = o->ChbAutoNext->isChecked();
    s.useFilePool = o->ChbUseFilePool->isChecked();
    s.recordTime = o->EdtRecordLimit->text();
    s.mp3Bitrate = o->CbbBitrate->currentText();
    s.autoPlayback = o->ChbPlaybackLoop->isChecked();
    s.deleteTempFiles = o->ChkDeleteTempFiles->isChecked();
    s.id3Artist = o->EdtArtist->text();
    s.id3Album = o->EdtAlbum->text();
    s.id3Year = o->EdtYear->text();
    s.convId3Year = c->EdtYear->text();
    s.convId3Artist = c->EdtArtist->text();
    s.convId3Album = c->EdtAlbum->text();
    s.convMp3Bitrate = c->CbbBitrate->currentText();
    s.convFormat = c->CbbTargetFormat->currentIndex();
    s.openConverter = o->ChkLaunchConverter->isChecked();
    s.converterAutoClose = c->ChkAutoClose->isChecked();
    s.startPos = MenStartPos->isChecked();
    s.endPos = MenEndPos->isChecked();
    s.custBackgroundImage = m_customBackground;
    for (int i = 0; i < c->CbbTargetDir->count(); ++i)
        s.recentFolders << c->CbbTargetDir->itemText(i);
    s.recentFiles = RecentFiles();

    // A fresh store is used, so the file is rewritten from scratch in this order: settings,
    // placements, font. Entries not written here do not survive.
    InitFileStore store(InitFileStore::Mode::Xml);
    s.WriteEntries(store);
    for (int i = 0; i < kPlacementWindows; ++i) {
        const QWidget *window = placedWindow(this, i);
        Placement placement;
        placement.maximized = window->isMaximized();
        placement.rect = QRect(window->x(), window->y(), window->width(), window->height());
        store.WriteString(QLatin1String(PlacementKey(i)), PlacementText(placement));
    }
    WriteMainFont(store, m_fontFlags, m_mainFont, logicalDpiY());
    store.Save(m_folders.settingsFile());
}

void TFrmMain::AddRecentFile(const QString &path, bool atTop)
{
    // While the menu is switched off, no path is added, not even one loaded from the file.
    if (MenDeactivate->isChecked())
        return;
    const QList<QAction *> items = MenRecent->actions();
    // An existing entry with the same path is removed, so the path moves instead of appearing
    // twice. Only items above MenFileLine03 are searched.
    for (QAction *item : items) {
        if (item == MenFileLine03)
            break;
        if (item->toolTip() == path) {
            MenRecent->removeAction(item);
            item->deleteLater();
            break;
        }
    }
    auto *item = new QAction(this);
    item->setText(FileNameOf(path));
    item->setToolTip(path);
    item->setStatusTip(path);
    connect(item, &QAction::triggered, this, [this, item] { MenRecentClick(item); });

    QList<QAction *> now = MenRecent->actions();
    // At 23 actions, the action at index 19 is removed before the new one goes in.
    if (now.size() >= 23) {
        QAction *last = now.at(19);
        MenRecent->removeAction(last);
        last->deleteLater();
        now = MenRecent->actions();
    }
    // Unless atTop is set, the item goes just above MenFileLine03, below the existing items.
    // Adding paths in the file's order therefore keeps that order. With at most three actions, it
    // goes at the very top.
    if (atTop || now.size() <= 3)
        MenRecent->insertAction(now.first(), item);
    else
        MenRecent->insertAction(MenFileLine03, item);
}

QStringList TFrmMain::RecentFiles() const
{
    QStringList paths;
    // The full path is kept in each item's tool tip. Reading stops at the first separator.
    for (QAction *item : MenRecent->actions()) {
        if (item->isSeparator())
            break;
        paths << item->toolTip();
    }
    return paths;
}

void TFrmMain::MenClearClick()
{
    // actions() returns a list that stays valid while items are removed from the menu. deleteLater
    // defers the deletion until control returns to the event loop.
    for (QAction *item : MenRecent->actions()) {
        if (item == MenFileLine03)
            break;
        MenRecent->removeAction(item);
        item->deleteLater();
    }
}

void TFrmMain::MenDeactivateClick()
{
    // The check mark itself is toggled by the menu; it is a switch of this run only.
}
