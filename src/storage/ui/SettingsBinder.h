// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include "storage/AppSettings.h"

#include <QList>
#include <QString>

#include <functional>

class InitFileStore;
class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;

/// Carries the settings file's values to the controls that hold them while the program runs,
/// and back. The shell says which control holds which value; Load fills them once at start-up
/// and Save reads them back once at exit. Knows controls only, never a window class.
class SettingsBinder
{
public:
    using LoadStep = std::function<void(const AppSettings &)>;
    using SaveStep = std::function<void(AppSettings &)>;
    using StoreStep = std::function<void(InitFileStore &)>;
    /// n scaled from a 96 dpi screen to the screen in use.
    using Scale = std::function<int(int)>;

    void bind(QLineEdit *edit, QString AppSettings::*field);
    void bind(QCheckBox *box, bool AppSettings::*field);
    void bind(QAction *item, bool AppSettings::*field);
    /// An editable box: its text is the value.
    void bindEditText(QComboBox *box, QString AppSettings::*field);
    /// A list box: its index is the value; an index the list does not have selects nothing.
    void bindIndex(QComboBox *box, qint32 AppSettings::*field);
    /// Any other value; evenWithoutFile runs load with the designed state when there is no
    /// settings file yet.
    void bind(LoadStep load, SaveStep save, bool evenWithoutFile = false);
    /// A window whose place and size are kept under key, in the order of binding.
    void bindPlacement(QWidget *window, const QString &key);
    /// What is read from and written to the file after the entries and placements (the font).
    void bindStore(StoreStep read, StoreStep write);

    /// Reads settingsFile: every bound control takes its value when the file exists; the
    /// placements and the store steps run in any case (on an empty store without a file).
    void Load(const QString &settingsFile, const QString &storageFolder, const Scale &scale);
    /// Writes the bound values, the placements and the store steps to settingsFile, whole.
    bool Save(const QString &settingsFile) const;

    /// Places a window from a placement entry: centred at its (screen-scaled) size by default.
    static void RestorePlacement(QWidget *window, const QString &key, InitFileStore &store,
                                 const Scale &scale);

private:
    struct Binding
    {
        LoadStep load;
        SaveStep save;
        bool evenWithoutFile = false;
    };
    QList<Binding> m_bindings;
    QList<QPair<QWidget *, QString>> m_placements;
    QList<QPair<StoreStep, StoreStep>> m_storeSteps;
};
