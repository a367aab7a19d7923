// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include "presentation/FontSettings.h"
#include "presentation/InterfaceTexts.h"
#include "presentation/Theme.h"

#include <QString>

#include <optional>

class Desktop;
class OptionsView;
class QImage;
class QWidget;
struct AppFolders;

/// Message dialog kinds, numbered as the answers and titles expect.
enum class DialogKind { Warning = 0, Error = 1, Information = 2, Confirmation = 3, Custom = 4 };

/// Buttons of a message dialog, one bit each.
namespace DialogButton {
enum : unsigned {
    Yes = 1u << 0, No = 1u << 1, OK = 1u << 2, Cancel = 1u << 3, Abort = 1u << 4, Retry = 1u << 5,
    Ignore = 1u << 6, All = 1u << 7, NoToAll = 1u << 8, YesToAll = 1u << 9, Help = 1u << 10,
    Discard = 1u << 11
};
}

/// Answers of a message dialog.
namespace DialogAnswer {
enum : int { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7, All = 8,
             NoToAll = 9, YesToAll = 10, Discard = 11 };
}

/// Texts the main window looks up once, when the language is applied, and keeps for the
/// program's code. Empty until then.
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
    QString discard;          ///< "FrmMain.m_aMDiscard": the button that deletes a file
    QString leftRecording;    ///< "FrmMain.m_aMLeftRecording", with %s for the file and the length
    QString warning, error, information, confirmation;
};

/// What a window may ask of the program: folders, options, texts, fonts, pictures and the
/// message dialog. The main window provides it; every other window gets this and never the main
/// window itself, so no window reaches into another one's controls. Lives in the
/// user-interface thread.
class AppContext
{
public:
    virtual ~AppContext() = default;

    /// The main window: the parent of dialogs and the frame document windows fit into.
    virtual QWidget *mainWindow() const = 0;
    virtual const AppFolders &folders() const = 0;
    /// The project folder in use (ends in "/" when the option does).
    virtual QString projectFolder() const = 0;
    /// The running configuration, read-only.
    virtual const OptionsView &options() const = 0;
    /// Where files, folders, addresses and other programs are handed to be opened.
    virtual Desktop &desktop() = 0;

    /// Shows the program's modal message dialog and returns the number of the button pressed;
    /// DialogAnswer::Cancel when it is closed without an answer. A reason, when given, is shown
    /// below the text.
    virtual int ShowMessageDialog(const QString &text, DialogKind kind, unsigned buttons,
                                  const QString &reason = QString()) = 0;
    /// The one-line text input window: the entered text on OK, nothing on Cancel.
    virtual std::optional<QString> AskText(const QString &caption, const QString &prompt,
                                           const QString &text) = 0;

    /// The text of a language key, or defaultText when the language has none.
    virtual QString LookupText(const QString &key, const QString &defaultText) = 0;
    /// The main window's kept texts of the language in use.
    virtual const MainKeptTexts &keptTexts() const = 0;
    /// Puts a window's section of the interface texts on it ("FrmOpt", "FrmConv", …), then the
    /// main window's font; returns the texts the window keeps.
    virtual KeptTexts ApplySection(QWidget *window, const QString &section) = 0;
    /// A new document window: its texts, its state pictures and the main font; returns the
    /// texts it keeps.
    virtual KeptTexts PrepareDocumentWindow(QWidget *document) = 0;
    /// A document window being shown: its background, panel and marker pictures.
    virtual void ShowDocumentPictures(QWidget *document) = 0;
    /// The main window's font, shared by every window.
    virtual const FontSpec &mainFont() const = 0;
    /// n when the screen has at most 96 pixels per inch, otherwise n * ppi / 96.
    virtual int ScaleForScreen(int n) const = 0;
    /// A time as every time label shows it, following the "View time in milliseconds" option.
    virtual QString TimeLabelText(qint32 milliseconds) const = 0;
    /// The custom background picture chosen in the options, or empty.
    virtual QString customBackground() const = 0;
    /// A picture holder of the theme in force.
    virtual const QImage &picture(ThemePicture which) const = 0;

    /// The program was started with "-conv": closing the converter ends it.
    virtual bool openConverterFlag() const = 0;
    /// Ends the program as the main window's Exit does.
    virtual void exitProgram() = 0;
};
