// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include "audio/RecentFileList.h"
#include "audio/ui/DocumentHost.h"
#include "presentation/ui/AppContext.h"
#include "presentation/ui/Presentation.h"
#include "storage/AppFolders.h"
#include "storage/ui/SettingsBinder.h"

#include <QMainWindow>
#include <QStringList>

#include <memory>

class AudioEngine;
class Desktop;
class DocumentCommands;
class MainConverter;
class PlayListDevice;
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
class DocumentTabs;

/// The main window: frame of the audio documents, owner of the program-wide state, of the
/// audio engine and of the seven dialog windows, which it creates once and keeps until the end.
/// It is the other windows' AppContext and the documents' DocumentHost; its handlers hand the
/// work to the controllers of each subsystem.
class TFrmMain : public QMainWindow, public AppContext, public DocumentHost
{
    Q_OBJECT

public:
    /// args are the command-line arguments after the program name: an optional "-conv" (any
    /// letter case) that opens the converter, then the files to open as documents (a first
    /// "--" ends the options, so that a file may begin with "-").
    TFrmMain(const QString &programFolder, const QStringList &args, QWidget *parent = nullptr);
    ~TFrmMain() override;

    // The application context the other windows reach the program through.
    QWidget *mainWindow() const override { return const_cast<TFrmMain *>(this); }
    const AppFolders &folders() const override { return m_folders; }
    QString projectFolder() const override { return m_projectFolder; }
    const OptionsView &options() const override;
    Desktop &desktop() override { return *m_desktop; }
    int ShowMessageDialog(const QString &text, DialogKind kind, unsigned buttons,
                          const QString &reason = QString()) override;
    std::optional<QString> AskText(const QString &caption, const QString &prompt,
                                   const QString &text) override;
    QString LookupText(const QString &key, const QString &defaultText) override;
    const MainKeptTexts &keptTexts() const override { return m_presentation->keptTexts(); }
    KeptTexts ApplySection(QWidget *window, const QString &section) override;
    KeptTexts PrepareDocumentWindow(QWidget *document) override
    {
        return m_presentation->PrepareDocumentWindow(document);
    }
    void ShowDocumentPictures(QWidget *document) override { m_presentation->ShowDocumentPictures(document); }
    const FontSpec &mainFont() const override { return m_presentation->mainFont(); }
    int ScaleForScreen(int n) const override;
    QString TimeLabelText(qint32 milliseconds) const override;
    const QImage &picture(ThemePicture which) const override { return m_presentation->picture(which); }
    QString customBackground() const override { return m_presentation->customBackground(); }
    bool openConverterFlag() const override { return m_openConverter; }
    void exitProgram() override { MenExitClick(); }

    // Running state.
    QString programFolder() const { return m_folders.program; }
    QString storageFolder() const { return m_folders.storage; }
    QString tempFolder() const { return m_folders.tempFolder(); }
    void setProjectFolder(const QString &folder) { m_projectFolder = folder; }
    /// The look of the program: language, texts, fonts and theme pictures.
    Presentation &presentation() { return *m_presentation; }
    InitFileStore &languageStore() { return m_presentation->languageStore(); }
    /// WAVs encoded to MP3 in the background ("Record next"), deleted once their MP3 is done.
    PendingConversions &pendingConversions() { return *m_pendingConversions; }
    /// The audio threads every media device of the program plays and records on.
    AudioEngine &audioEngine() { return *m_engine; }
    /// The commands on the audio documents.
    DocumentCommands &documentCommands() { return *m_documents; }
    bool firstShowingDone() const { return m_firstShowingDone; }
    /// Hands files, addresses and programs to another desktop from now on (tests watch what
    /// the program hands over this way).
    void setDesktop(std::unique_ptr<Desktop> desktop);
    /// The playlist's own player, apart from the documents' devices.
    PlayListDevice &playListDevice() { return *m_playListDevice; }

    // The seven dialog windows.
    TFrmAbout *FrmAbout() const { return m_frmAbout; }
    TFrmOptions *FrmOptions() const { return m_frmOptions; }
    TFrmConvert *FrmConvert() const { return m_frmConvert; }
    TFrmFilePool *FrmFilePool() const { return m_frmFilePool; }
    TFrmProgress *FrmProgress() const { return m_frmProgress; }
    TFrmPlayList *FrmPlayList() const { return m_frmPlayList; }
    TFrmTextInput *FrmTextInput() const { return m_frmTextInput; }

    // Presentation, handed to the presentation controller.
    /// Chooses the language through "Languages.ini" (the default one for an empty name) and
    /// applies it to the main window and its open dialog.
    void LoadLanguage(const QString &name);
    /// Full path of the language file in use, or empty.
    QString currentLanguageFile() const { return m_presentation->currentLanguageFile(); }
    /// Loads the theme's pictures onto the tool bar and the documents.
    void ApplyTheme(const QString &themeName);
    /// The language label of the help file's name, from the current language file's name.
    QString HelpLanguageLabel() const { return m_presentation->HelpLanguageLabel(); }

    /// Puts a path into the recent-files menu: at the top, or below the items already there.
    void AddRecentFile(const QString &path, bool atTop) override;
    QString TakePoolName(bool use) override;
    /// Full paths of the recent-files menu from the top.
    QStringList RecentFiles() const;
    /// Opens path as a document, as Open does after its dialog.
    bool OpenFile(const QString &path);
    /// Files dropped on the main window: those of the converter's types open one after the
    /// other, in the drop's order; the others are passed over.
    void DropFiles(const QStringList &paths);
    /// The files named on the command line, as absolute paths, in their order.
    const QStringList &commandLineFiles() const { return m_commandLineFiles; }

    /// Fills the controls that hold the settings from the settings file (first showing).
    void LoadSettings();
    /// Writes the settings file from those controls (closing).
    void SaveSettings();

    /// Closing: asks the documents, then about unfinished background encodings.
    bool UpdatePendingConversions();
    void DeleteTemporaryFiles();

    /// Audio documents in the order of the main window's child list.
    QList<TFrmAudio *> documentWindows() const override;
    TFrmAudio *activeDocument() const override;
    /// Creates a document window with its tab at the end of the tab row, selected; maximized
    /// unless the active document window is in normal or minimized state.
    TFrmAudio *NewDocumentWindow(const QString &file) override;
    /// Selects the window's tab and shows Pause instead of Play while its device plays.
    void ActivateDocumentTab(TFrmAudio *window) override;
    void SetDocumentTabCaption(const QString &file, TFrmAudio *window) override;
    void RemoveDocumentTab(TFrmAudio *window) override;
    void ShowPlayButton(bool playing) override;
    /// A tab's caption: the file name without its folder, or the "Unnamed" text.
    QString DocumentTabCaption(const QString &file);
    /// The automatic name of a new recording, made free of files and open documents.
    QString AutomaticName(const QDateTime &now) const;
    /// Closes the document of the selected tab.
    void PopCloseClick();
    /// Fills the "Window" menu's list of open documents below its fixed items.
    void UpdateWindowList();
    /// The transport commands on one document (the document commands'); each reports its own
    /// failure.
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
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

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
    /// Offers back the recordings a program left unsaved in the project folder's date folders
    /// and beside the recent documents.
    void OfferLeftRecordings();
    void bindSettings();
    void connectOptionsWindow();
    /// Rebuilds the file items of the "Recent" submenu from the list.
    void ShowRecentFiles();
    void openCommandLineFiles();

    AppFolders m_folders;
    QString m_projectFolder;
    bool m_openConverter = false;
    bool m_firstShowingDone = false;
    bool m_toolCheckFailed = false;
    bool m_closing = false;
    QStringList m_recentAtStart; ///< the recent documents of the settings file, for OfferLeftRecordings
    QStringList m_commandLineFiles;
    RecentFileList m_recent;
    std::unique_ptr<Presentation> m_presentation;
    SettingsBinder m_settings;
    DocumentTabs *m_tabs = nullptr;
    PendingConversions *m_pendingConversions = nullptr;
    class MainEncoder;
    std::unique_ptr<MainEncoder> m_encoder;
    std::unique_ptr<MainConverter> m_converter;
    std::unique_ptr<AudioEngine> m_engine;
    // Declared after the engine, so it goes before it.
    std::unique_ptr<PlayListDevice> m_playListDevice;
    std::unique_ptr<DocumentCommands> m_documents;
    std::unique_ptr<Desktop> m_desktop;

    TFrmAbout *m_frmAbout = nullptr;
    TFrmOptions *m_frmOptions = nullptr;
    TFrmConvert *m_frmConvert = nullptr;
    TFrmFilePool *m_frmFilePool = nullptr;
    TFrmProgress *m_frmProgress = nullptr;
    TFrmPlayList *m_frmPlayList = nullptr;
    TFrmTextInput *m_frmTextInput = nullptr;
};
