// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include "presentation/FontSettings.h"
#include "presentation/InterfaceTexts.h"
#include "presentation/LanguageCatalogue.h"
#include "presentation/Theme.h"
#include "shell/AppFolders.h"
#include "storage/InitFileStore.h"

#include <QMainWindow>
#include <QStringList>

class QAction;
class QFileDialog;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMessageBox;
class QTabBar;
class QTimer;
class QToolButton;
class QWidget;
class PendingConversions;
class TFrmAbout;
class TFrmAudio;
class TFrmConvert;
class TFrmFilePool;
class TFrmOptions;
class TFrmPlayList;
class TFrmProgress;
class TFrmTextInput;

/// Message dialog kinds, numbered as the answers and titles expect.
enum class DialogKind { Warning = 0, Error = 1, Information = 2, Confirmation = 3, Custom = 4 };

/// Buttons of a message dialog, one bit each.
namespace DialogButton {
enum : unsigned {
    Yes = 1u << 0, No = 1u << 1, OK = 1u << 2, Cancel = 1u << 3, Abort = 1u << 4, Retry = 1u << 5,
    Ignore = 1u << 6, All = 1u << 7, NoToAll = 1u << 8, YesToAll = 1u << 9, Help = 1u << 10
};
}

/// Answers of a message dialog.
namespace DialogAnswer {
enum : int { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7, All = 8,
             NoToAll = 9, YesToAll = 10 };
}

/// Texts the main window looks up once, when the language is applied, and keeps for its code.
/// Empty until then.
struct MainKeptTexts
{
    QString import;           ///< "FrmMain.m_aMImport", with %s
    QString failedToOpen;     ///< "FrmMain.m_aMFailedToOpen", followed by the path
    QString filesToConvert;   ///< "FrmMain.m_aMFilesToConvert"
    QString unnamed;          ///< "FrmMain.m_aUnnamed"
    QString failedToConvert;  ///< "FrmMain.m_aMFailedToConvert", followed by the path
    QString playbackFailed, pauseFailed, stopFailed, recordFailed, recordNextFailed;
    QString audioFiles;       ///< "FrmMain.m_aMAudioFiles"
    QString yes, no, yesToAll, noToAll, cancel;
    QString warning, error, information, confirmation;
};

/// The main window: frame of the audio documents, owner of the program-wide state and of the
/// seven dialog windows, which it creates once and keeps until the end.
class TFrmMain : public QMainWindow
{
    Q_OBJECT

public:
    /// args are the command-line arguments after the program name.
    TFrmMain(const QString &programFolder, const QStringList &args, QWidget *parent = nullptr);
    ~TFrmMain() override;

    // Running state.
    const AppFolders &folders() const { return m_folders; }
    QString programFolder() const { return m_folders.program; }
    QString storageFolder() const { return m_folders.storage; }
    QString tempFolder() const { return m_folders.tempFolder(); }
    QString projectFolder() const { return m_projectFolder; }
    void setProjectFolder(const QString &folder) { m_projectFolder = folder; }
    bool openConverterFlag() const { return m_openConverter; }
    QString customBackground() const { return m_customBackground; }
    void setCustomBackground(const QString &path) { m_customBackground = path; }
    FontFlags &fontFlags() { return m_fontFlags; }
    const FontSpec &mainFont() const { return m_mainFont; }
    qint32 defaultFontHeight() const { return m_defaultFontHeight; }
    InitFileStore &languageStore() { return m_languageStore; }
    /// WAVs encoded to MP3 in the background ("Record next"), deleted once their MP3 is done.
    PendingConversions &pendingConversions() { return *m_pendingConversions; }
    bool firstShowingDone() const { return m_firstShowingDone; }

    // The seven dialog windows.
    TFrmAbout *FrmAbout() const { return m_frmAbout; }
    TFrmOptions *FrmOptions() const { return m_frmOptions; }
    TFrmConvert *FrmConvert() const { return m_frmConvert; }
    TFrmFilePool *FrmFilePool() const { return m_frmFilePool; }
    TFrmProgress *FrmProgress() const { return m_frmProgress; }
    TFrmPlayList *FrmPlayList() const { return m_frmPlayList; }
    TFrmTextInput *FrmTextInput() const { return m_frmTextInput; }

    /// The text of a language key, or defaultText when the language has none.
    QString LookupText(const QString &key, const QString &defaultText);

    /// Shows the program's modal message dialog and returns the number of the button pressed;
    /// 2 when it is closed without an answer. A reason, when given, is shown below the text.
    int ShowMessageDialog(const QString &text, DialogKind kind, unsigned buttons,
                          const QString &reason = QString());

    /// Puts the kept language texts on a message dialog the toolkit has built.
    void TranslateDialog(QMessageBox *dialog, DialogKind kind);
    MainKeptTexts &keptTexts() { return m_keptTexts; }

    // Presentation: language, interface texts, fonts and theme pictures.
    /// Chooses the language through "Languages.ini" (the default one for an empty name) and
    /// applies it.
    void LoadLanguage(const QString &name);
    /// Loads a language file (none for an empty or missing path), sets the main window's texts
    /// and appends the shortcut texts to the menu captions. Runs once, at start-up.
    void ApplyLanguage(const QString &file);
    void AddShortcutTexts();
    void AddShortcutText(QAction *item, bool ctrl, const QString &keyText, bool insert, bool del,
                         bool functionKey, bool alt, bool shift);
    /// Full path of the language file in use, or empty.
    QString currentLanguageFile() const { return m_languageFile; }
    /// Applies a window's section of the interface texts ("FrmOpt", "FrmConv", …) and then the
    /// main window's font to it; returns the texts the window keeps. Dialogs call it on every
    /// showing.
    KeptTexts ApplySection(QWidget *window, const QString &section);
    /// Copies a font into a window by the shared font rules (see WindowTexts.h).
    void ApplyWindowFont(QWidget *window, const FontSpec &font);
    /// A new document window: its texts, its state pictures and the main window's font.
    KeptTexts PrepareDocumentWindow(QWidget *document);
    /// A document window being shown: its background, panel and marker pictures.
    void ShowDocumentPictures(QWidget *document);
    /// The options window's creation: the theme list and its theme, background and font controls.
    void PrepareOptionsWindow(TFrmOptions *options);
    /// Loads the theme's pictures onto the tool bar and the documents.
    void ApplyTheme(const QString &themeName);
    /// Redraws a picture holder at width x height pixels of a 96 dpi screen.
    void ScalePicture(QImage &holder, int width, int height) const;
    /// The picture holders, loaded by ApplyTheme.
    const QImage &picture(ThemePicture which) const { return m_theme.holders[which]; }
    QString themeFolder() const { return m_folders.program + QStringLiteral("Themes/"); }
    QString pictureFolder() const { return m_folders.program + QStringLiteral("Images/"); }
    /// A time as every time label shows it, following the "View time in milliseconds" option.
    QString TimeLabelText(qint32 milliseconds) const;
    /// The language label of the help file's name, from the current language file's name.
    QString HelpLanguageLabel() const;

    /// Puts a path into the recent-files menu: at the top, or below the items already there.
    void AddRecentFile(const QString &path, bool atTop);
    /// Full paths of the recent-files menu from the top.
    QStringList RecentFiles() const;

    void LoadSettings();
    void SaveSettings();
    /// Places a window from a placement entry: centred at its (screen-scaled) size by default.
    void RestorePlacement(QWidget *window, const QString &key, InitFileStore &store);
    /// n when the screen has at most 96 pixels per inch, otherwise n * ppi / 96.
    int ScaleForScreen(int n) const;
    void ApplyMainFont(const FontSpec &font);

    /// Closing: asks the documents, then about unfinished background encodings.
    bool UpdatePendingConversions();
    void DeleteTemporaryFiles();

    /// Audio documents in the order of the main window's child list.
    QList<TFrmAudio *> documentWindows() const;
    TFrmAudio *activeDocument() const;
    /// Creates a document window with its tab at the end of the tab row, selected; maximized
    /// unless the active document window is in normal or minimized state.
    TFrmAudio *NewDocumentWindow(const QString &file);
    /// Selects the window's tab and shows Pause instead of Play while its device plays.
    void ActivateDocumentTab(TFrmAudio *window);
    void SetDocumentTabCaption(const QString &file, TFrmAudio *window);
    void RemoveDocumentTab(TFrmAudio *window);
    /// A tab's caption: the file name without its folder, or the "Unnamed" text.
    QString DocumentTabCaption(const QString &file);
    /// The automatic name of a new recording, made free of files and open documents.
    QString AutomaticName(const QDateTime &now) const;
    /// Closes the document of the selected tab.
    void PopCloseClick();
    /// Fills the "Window" menu's list of open documents below its fixed items.
    void UpdateWindowList();
    /// The transport commands on one document; each reports its own failure.
    void Play(TFrmAudio *d);
    void Pause(TFrmAudio *d);
    void Stop(TFrmAudio *d);
    void Record(TFrmAudio *d);
    void RecordNext(TFrmAudio *d);
    /// Writes a WAV document through its device; false after a reported failure.
    bool SaveDocument(TFrmAudio *d);
    /// Shows Pause (playing) or Play on the tool bar when d is the active document.
    void ShowPlayButtonFor(TFrmAudio *d, bool playing);

    // Controls, named as the rest of the program and the tests know them.
    QWidget *PnlTop = nullptr;
    QLabel *ImgButtons = nullptr;
    QToolButton *BtnOpen = nullptr;
    QToolButton *BtnSave = nullptr;
    QToolButton *BtnStop = nullptr;
    QToolButton *BtnPlay = nullptr;
    QToolButton *BtnPause = nullptr;
    QToolButton *BtnRecord = nullptr;
    QToolButton *BtnRecordNext = nullptr;
    QToolButton *BtnConvert = nullptr;
    QToolButton *BtnFilePool = nullptr;
    QTabBar *PgcWindows = nullptr;
    QMdiArea *MdiArea = nullptr;
    QMenu *PopWindows = nullptr;
    QAction *PopClose = nullptr;
    QTimer *TimErase = nullptr;
    QFileDialog *OpdAudio = nullptr;

    QMenu *MenFile = nullptr;
    QAction *MenNew = nullptr, *MenOpen = nullptr, *MenSave = nullptr, *MenSaveAs = nullptr,
            *MenClose = nullptr, *MenCloseAll = nullptr, *MenExit = nullptr;
    QMenu *MenRecent = nullptr;
    QAction *MenFileLine03 = nullptr, *MenClear = nullptr, *MenDeactivate = nullptr;
    QMenu *MenEdit = nullptr;
    QAction *MenPlay = nullptr, *MenPause = nullptr, *MenStop = nullptr, *MenRecord = nullptr,
            *MenRecordNext = nullptr;
    QMenu *MenView = nullptr;
    QAction *MenConverter = nullptr, *MenFilenamepool = nullptr, *MenPlaylist = nullptr,
            *MenOptions = nullptr, *MenVolumeSettings = nullptr, *MenStartPos = nullptr,
            *MenEndPos = nullptr;
    QMenu *MenWindow = nullptr;
    QAction *MenTile = nullptr, *MenCascade = nullptr, *MenArrageIcons = nullptr, *MenNext = nullptr,
            *MenLast = nullptr;
    QMenu *MenHelp = nullptr;
    QAction *MenUsage = nullptr, *MenLicense = nullptr, *MenReadMe = nullptr,
            *MenCheckUpdate = nullptr, *MenInfo = nullptr;

    QAction *ActNew = nullptr, *ActOpen = nullptr, *ActSave = nullptr, *ActExit = nullptr,
            *ActPlay = nullptr, *ActStop = nullptr, *ActRecord = nullptr, *ActRecordNext = nullptr,
            *ActConverter = nullptr, *ActFilePool = nullptr, *ActPlaylist = nullptr,
            *ActHelp = nullptr, *ActNext = nullptr, *ActLast = nullptr;

public slots:
    void MenNewClick();
    void MenOpenClick();
    void MenSaveClick();
    void MenSaveAsClick();
    void MenCloseClick();
    void MenCloseAllClick();
    void MenExitClick();
    void MenPlayClick();
    void MenPauseClick();
    void MenStopClick();
    void MenRecordClick();
    void BtnRecordClick();
    void MenRecordNextClick();
    void MenStartPosClick();
    void MenEndPosClick();
    void MenConverterClick();
    void MenFilenamepoolClick();
    void MenPlaylistClick();
    void MenOptionsClick();
    void MenVolumeSettingsClick();
    void MenUsageClick();
    void MenLicenseClick();
    void MenReadMeClick();
    void MenCheckUpdateClick();
    void MenInfoClick();
    void MenClearClick();
    void MenDeactivateClick();
    void MenRecentClick(QAction *item);
    void TimEraseTimer();

signals:
    /// The first-showing steps are done (or the tool check failed and the window closes).
    void firstShowingFinished();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildWindow();
    void buildMenus();
    void SetUpDocumentTabs();
    QToolButton *makeToolButton(const char *name, const QString &caption);
    QAction *makeItem(QMenu *menu, const char *name, const QString &caption);
    QAction *makeAction(const char *name, const QKeySequence &key);
    void createDialogs();
    void FormFirstShow();
    void showConverterAtStart();
    void placementsToSettings(class AppSettings &settings) const;

    AppFolders m_folders;
    QString m_projectFolder;
    QString m_customBackground;
    bool m_openConverter = false;
    bool m_firstShowingDone = false;
    bool m_toolCheckFailed = false;
    bool m_closing = false;
    qint32 m_defaultFontHeight = -12;
    FontSpec m_mainFont;
    FontFlags m_fontFlags;
    InitFileStore m_languageStore{InitFileStore::Mode::Plain};
    PendingConversions *m_pendingConversions = nullptr;
    MainKeptTexts m_keptTexts;
    QString m_languageFile;
    ShortcutNames m_shortcutNames;
    ThemePictures m_theme;
    bool m_themeApplied = false;

    TFrmAbout *m_frmAbout = nullptr;
    TFrmOptions *m_frmOptions = nullptr;
    TFrmConvert *m_frmConvert = nullptr;
    TFrmFilePool *m_frmFilePool = nullptr;
    TFrmProgress *m_frmProgress = nullptr;
    TFrmPlayList *m_frmPlayList = nullptr;
    TFrmTextInput *m_frmTextInput = nullptr;
};
