// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// Which control holds which setting, the options window's ties to the look of the program, and
// the recent-files menu: the main window's wiring of the other windows to the settings.
#include "shell/ui/TFrmMain.h"

#include "audio/DocumentFiles.h"
#include "converter/BatchConversion.h"
#include "converter/ui/TFrmConvert.h"
#include "converter/ui/TFrmFilePool.h"
#include "dialogs/ui/TFrmOptions.h"
#include "files/TypeLists.h"
#include "playlist/ui/TFrmPlayList.h"
#include "presentation/Theme.h"
#include "presentation/ui/Named.h"
#include "presentation/ui/WindowTexts.h"
#include "storage/AppSettings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>

#include <cmath>

void TFrmMain::bindSettings()
{
    TFrmOptions *o = m_frmOptions;
    TFrmConvert *c = m_frmConvert;
    SettingsBinder &b = m_settings;
    // The project folder is shown in full as the edit's hint, and without a settings file it
    // is the storage folder's default one.
    b.bind([o](const AppSettings &s) {
               o->EdtProjectDir->setText(s.projectDir);
               o->EdtProjectDir->setToolTip(s.projectDir);
           },
           [o](AppSettings &s) { s.projectDir = o->EdtProjectDir->text(); }, true);
    b.bind(o->EdtSuffix, &AppSettings::autoSuffix);
    b.bind(o->ChbAutoClose, &AppSettings::autoClose);
    b.bind(o->ChbAutoMP3, &AppSettings::autoMP3);
    b.bind(o->ChbMilliseconds, &AppSettings::useMilliseconds);
    b.bindEditText(o->CbbTheme, &AppSettings::displayTheme);
    b.bind(o->ChbRecordLimit, &AppSettings::recordLimit);
    b.bind(o->ChbAutoNext, &AppSettings::autoNext);
    b.bind(o->ChbUseFilePool, &AppSettings::useFilePool);
    b.bind(o->EdtRecordLimit, &AppSettings::recordTime);
    b.bindEditText(o->CbbBitrate, &AppSettings::mp3Bitrate);
    b.bind(o->ChbPlaybackLoop, &AppSettings::autoPlayback);
    b.bind(o->ChkDeleteTempFiles, &AppSettings::deleteTempFiles);
    b.bind(o->EdtArtist, &AppSettings::id3Artist);
    b.bind(o->EdtAlbum, &AppSettings::id3Album);
    b.bind(o->EdtYear, &AppSettings::id3Year);
    b.bindEditText(c->CbbBitrate, &AppSettings::convMp3Bitrate);
    b.bind(c->EdtArtist, &AppSettings::convId3Artist);
    b.bind(c->EdtAlbum, &AppSettings::convId3Album);
    b.bind(c->EdtYear, &AppSettings::convId3Year);
    b.bindIndex(c->CbbTargetFormat, &AppSettings::convFormat);
    b.bind(o->ChkLaunchConverter, &AppSettings::openConverter);
    b.bind(c->ChkAutoClose, &AppSettings::converterAutoClose);
    b.bind(MenStartPos, &AppSettings::startPos);
    b.bind(MenEndPos, &AppSettings::endPos);
    b.bind(
        [this](const AppSettings &s) {
            m_presentation->setCustomBackground(s.custBackgroundImage);
            m_frmOptions->UpdateBackgroundHint();
        },
        [this](AppSettings &s) { s.custBackgroundImage = m_presentation->customBackground(); });
    b.bind(
        [c](const AppSettings &s) {
            for (const QString &folder : s.recentFolders)
                c->AddTargetFolder(folder, false);
        },
        [c](AppSettings &s) {
            for (int i = 0; i < c->CbbTargetDir->count(); ++i)
                s.recentFolders << c->CbbTargetDir->itemText(i);
        });
    b.bind(
        [this](const AppSettings &s) {
            m_recent.Load(s.recentFiles);
            ShowRecentFiles();
        },
        [this](AppSettings &s) { s.recentFiles = RecentFiles(); });
    // Side files of unsaved recordings are looked for beside the recent documents.
    b.bind([this](const AppSettings &s) { m_recentAtStart = s.recentFiles; }, [](AppSettings &) {});

    const QWidget *placed[kPlacementWindows] = {this, m_frmConvert, m_frmFilePool, m_frmPlayList};
    for (int i = 0; i < kPlacementWindows; ++i)
        b.bindPlacement(const_cast<QWidget *>(placed[i]), QLatin1String(PlacementKey(i)));

    b.bindStore(
        [this](InitFileStore &store) {
            Presentation &p = *m_presentation;
            p.setDefaultFontHeight(p.mainFont().height);
            p.ApplyMainFont(ReadMainFont(store, p.mainFont(), SystemIconFont(), p.fontFlags()));
        },
        [this](InitFileStore &store) {
            Presentation &p = *m_presentation;
            WriteMainFont(store, p.fontFlags(), p.mainFont(), p.dpi());
        });
    // The converter's "Parallel conversions" come after every entry of the older layout;
    // without an entry, or with one out of range, a run makes one conversion per core.
    b.bindStore(
        [c](InitFileStore &store) {
            c->SpnParallel->setValue(ParallelConversions(store.ReadInteger(QLatin1String(kParallelKey), 0)));
        },
        [c](InitFileStore &store) { store.WriteInteger(QLatin1String(kParallelKey), c->ParallelConversions()); });
}

void TFrmMain::LoadSettings()
{
    m_settings.Load(m_folders.settingsFile(), m_folders.storage,
                    [this](int n) { return ScaleForScreen(n); });
}

void TFrmMain::SaveSettings()
{
    m_settings.Save(m_folders.settingsFile());
}

void TFrmMain::connectOptionsWindow()
{
    TFrmOptions *options = m_frmOptions;
    Presentation &look = *m_presentation;
    // The theme box lists the themes but keeps its text, which the settings set.
    const QString theme = options->CbbTheme->currentText();
    options->CbbTheme->clear();
    options->CbbTheme->addItems(ThemeList(look.themeFolder()));
    options->CbbTheme->setEditText(theme);

    connect(options->CbbTheme, &QComboBox::currentTextChanged, this, [this, options](const QString &text) {
        // The settings fill the box before the first theme is applied at start-up.
        if (!m_presentation->themeApplied())
            return;
        ApplyTheme(text);
        QPalette palette = options->palette();
        palette.setColor(QPalette::Window, this->palette().color(QPalette::Window));
        palette.setColor(QPalette::WindowText, this->palette().color(QPalette::WindowText));
        options->setPalette(palette);
        QFont font = options->font();
        font.setFamily(m_presentation->mainFont().name);
        options->setFont(font);
    });

    auto setBackground = [this, options](const QString &path) {
        m_presentation->setCustomBackground(path);
        ApplyTheme(options->CbbTheme->currentText());
        options->UpdateBackgroundHint();
    };
    connect(options->BtnCustBackground, &QPushButton::clicked, this, [this, options, setBackground] {
        auto *dialog = options->findChild<QFileDialog *>(QStringLiteral("OpdBackground"));
        if (!dialog) {
            dialog = Named<QFileDialog>(options, "OpdBackground");
            dialog->setFileMode(QFileDialog::ExistingFile);
            dialog->setNameFilters(FilterTextToNameFilters(QStringLiteral("(*.JPG)|*.jpg|")));
            dialog->setDefaultSuffix(QStringLiteral("JPG"));
        }
        if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
            return;
        const QString path = dialog->selectedFiles().first();
        // A picture that cannot be read would leave the documents without any background:
        // the one in use stays, and the user hears why.
        if (LoadPicture(path).isNull()) {
            const QString key = QStringLiteral("FrmOpt.BtnCustBackground");
            ShowMessageDialog(LookupText(key, EnglishText(key)) + QStringLiteral(": ") + path, DialogKind::Error,
                              DialogButton::OK,
                              QCoreApplication::translate("Options", "This file is not a picture that can be "
                                                                     "read. The background stays as it was."));
            return;
        }
        setBackground(path);
    });
    connect(options->BtnCustBackgroundReset, &QPushButton::clicked, this,
            [setBackground] { setBackground(QString()); });

    auto fontDialog = [options] {
        auto *dialog = options->findChild<QFontDialog *>(QStringLiteral("FodFont"));
        if (!dialog)
            dialog = Named<QFontDialog>(options, "FodFont");
        return dialog;
    };
    connect(options->BtnFont, &QPushButton::clicked, this, [this, options, fontDialog] {
        QFontDialog *dialog = fontDialog();
        dialog->setCurrentFont(options->font());
        if (dialog->exec() != QDialog::Accepted)
            return;
        const int dpi = m_presentation->dpi();
        FontSpec chosen = WindowFontSpec(options, dpi);
        const QFont font = dialog->selectedFont();
        chosen.name = font.family();
        chosen.pitch = font.fixedPitch() ? 2 : 0;
        chosen.height = font.pixelSize() > 0 ? -font.pixelSize()
                                             : -qint32(std::lround(font.pointSizeF() * dpi / 72.0));
        if (!IsSaneFontHeight(chosen.height))
            chosen.height = m_presentation->defaultFontHeight();
        m_presentation->ApplyWindowFont(options, chosen);
    });
    connect(options->BtnFontReset, &QPushButton::clicked, this, [this, options] {
        FontSpec reset = SystemIconFont();
        reset.height = m_presentation->defaultFontHeight();
        m_presentation->ApplyWindowFont(options, reset);
    });
    // OK takes the project folder and the chosen font into the main window; the font's height
    // counts as chosen only when it differs from the designed one.
    connect(options, &QDialog::accepted, this, [this, options] {
        // Taken as typed, even when it names no folder: the user was asked and said so.
        m_projectFolder = options->EdtProjectDir->text();
        Presentation &p = *m_presentation;
        const FontSpec chosen = WindowFontSpec(options, p.dpi());
        p.ApplyMainFont(chosen);
        p.fontFlags().useFontHeight = chosen.height != p.defaultFontHeight();
    });
}

void TFrmMain::AddRecentFile(const QString &path, bool atTop)
{
    m_recent.Add(path, atTop);
    ShowRecentFiles();
}

void TFrmMain::ShowRecentFiles()
{
    for (QAction *item : MenRecent->actions()) {
        if (item == MenFileLine03)
            break;
        MenRecent->removeAction(item);
        // Later: the item may be the one whose click is being handled.
        item->deleteLater();
    }
    for (const QString &path : m_recent.paths()) {
        auto *item = new QAction(this);
        item->setText(RecentFileList::Caption(path));
        item->setToolTip(path);
        item->setStatusTip(path);
        connect(item, &QAction::triggered, this, [this, item] { MenRecentClick(item); });
        MenRecent->insertAction(MenFileLine03, item);
    }
}

QStringList TFrmMain::RecentFiles() const
{
    return m_recent.paths();
}

void TFrmMain::MenClearClick()
{
    m_recent.Clear();
    ShowRecentFiles();
}

void TFrmMain::MenDeactivateClick()
{
    // The check mark is toggled by the menu; it is a switch of this run only.
    m_recent.setDeactivated(MenDeactivate->isChecked());
}

void TFrmMain::MenRecentClick(QAction *item)
{
    const QString path = DocumentFiles::SingleSeparators(item->toolTip());
    // A file that went away leaves its item where it is.
    const QFileInfo file(path);
    if (!file.exists() || file.isDir())
        return;
    OpdAudio->selectFile(path);
    OpenFile(path);
}
