// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "storage/ui/SettingsBinder.h"

#include "files/FileTools.h"
#include "storage/InitFileStore.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>

// The edit pointer is captured raw, so the edit must still exist whenever Load or Save runs; the
// member pointer lets one lambda pair serve any QString field of AppSettings.
void SettingsBinder::bind(QLineEdit *edit, QString AppSettings::*field)
{
    bind([edit, field](const AppSettings &s) { edit->setText(s.*field); },
         [edit, field](AppSettings &s) { s.*field = edit->text(); });
}

void SettingsBinder::bind(QCheckBox *box, bool AppSettings::*field)
{
    bind([box, field](const AppSettings &s) { box->setChecked(s.*field); },
         [box, field](AppSettings &s) { s.*field = box->isChecked(); });
}

void SettingsBinder::bind(QAction *item, bool AppSettings::*field)
{
    bind([item, field](const AppSettings &s) { item->setChecked(s.*field); },
         [item, field](AppSettings &s) { s.*field = item->isChecked(); });
}

void SettingsBinder::bindEditText(QComboBox *box, QString AppSettings::*field)
{
    bind([box, field](const AppSettings &s) { box->setEditText(s.*field); },
         [box, field](AppSettings &s) { s.*field = box->currentText(); });
}

void SettingsBinder::bindIndex(QComboBox *box, qint32 AppSettings::*field)
{
    bind(
        [box, field](const AppSettings &s) {
            const qint32 index = s.*field;
            // A stored index outside the list selects nothing: with 3 items a stored 5 sets index
            // -1, and Save then writes -1 back, since currentIndex reports -1 when nothing is
            // selected.
            box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
        },
        [box, field](AppSettings &s) { s.*field = box->currentIndex(); });
}

void SettingsBinder::bind(LoadStep load, SaveStep save, bool evenWithoutFile)
{
    // Bindings run in the order they are added, both in Load and in Save.
    m_bindings.append({std::move(load), std::move(save), evenWithoutFile});
}

void SettingsBinder::bindPlacement(QWidget *window, const QString &key)
{
    m_placements.append({window, key});
}

void SettingsBinder::bindStore(StoreStep read, StoreStep write)
{
    m_storeSteps.append({std::move(read), std::move(write)});
}

void SettingsBinder::Load(const QString &settingsFile, const QString &storageFolder, const Scale &scale)
{
    InitFileStore store(InitFileStore::Mode::Xml);
    // A named pipe or a folder in the file's place counts as no file, as at a first start.
    const bool exists = IsRegularFile(settingsFile);
    if (exists)
        store.Load(settingsFile);
    const AppSettings s = exists ? AppSettings::FromStore(store, storageFolder)
                                 : AppSettings::Designed(storageFolder);
    for (const Binding &b : m_bindings) {
        // Without a file, a binding that lacks evenWithoutFile is skipped, and its control keeps
        // whatever state it already had.
        if (exists || b.evenWithoutFile)
            b.load(s);
    }
    for (const auto &[window, key] : m_placements)
        RestorePlacement(window, key, store, scale);
    // Only the read half of each pair runs here; Save runs the write half.
    for (const auto &step : m_storeSteps)
        step.first(store);
}

bool SettingsBinder::Save(const QString &settingsFile) const
{
    // Save starts from a default AppSettings, so a field that no binding writes is saved with its
    // default value, not with what Load read.
    AppSettings s;
    for (const Binding &b : m_bindings)
        b.save(s);
    // The store starts empty, so the file gets only what the bindings, the placements and the
    // store steps write below.
    InitFileStore store(InitFileStore::Mode::Xml);
    s.WriteEntries(store);
    for (const auto &[window, key] : m_placements) {
        Placement placement;
        placement.maximized = window->isMaximized();
        placement.rect = QRect(window->x(), window->y(), window->width(), window->height());
        store.WriteString(key, PlacementText(placement));
    }
    for (const auto &step : m_storeSteps)
        step.second(store);
    // The result of the whole save is the store's own result; nothing written above can make it
    // fail.
    return store.Save(settingsFile);
}

void SettingsBinder::RestorePlacement(QWidget *window, const QString &key, InitFileStore &store,
                                      const Scale &scale)
{
    // For example, 800×600 on a screen scaled by 1.5 becomes 1200×900, and on a 1920×1080 screen
    // it is centred at left 360, top 90.
    const int w = scale(window->width());
    const int h = scale(window->height());
    // Used when there is no primary screen.
    QRect screen(0, 0, 1024, 768);
    if (QScreen *primary = QGuiApplication::primaryScreen())
        screen = primary->geometry();
    // A window wider than the screen is clamped to the left edge: 1200 wide on 1024 gives 0, not
    // -88.
    const int left = qMax(0, (screen.width() - w) / 2);
    const int top = qMax(0, (screen.height() - h) / 2);
    const QRect centred(left, top, w, h);

    // The centred rectangle is written as text and passed as the default, so a missing key parses
    // back to it.
    const QString text = store.ReadString(key, PlacementText({false, centred}));
    const Placement placement = ParsePlacement(text, centred);
    if (placement.maximized) {
        // A maximized window returns here, so its stored rectangle is not applied.
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
        return;
    }
    // A stored place far off every screen, or a size larger than the screen, would put the
    // window out of reach or make it take memory for pixels nobody sees.
    QList<QRect> available;
    if (QScreen *primary = QGuiApplication::primaryScreen())
        available << primary->availableGeometry();
    for (QScreen *other : QGuiApplication::screens()) {
        if (other != QGuiApplication::primaryScreen())
            available << other->availableGeometry();
    }
    const QRect rect = FitPlacement(placement.rect, available);
    window->move(rect.topLeft());
    window->resize(rect.size());
}
