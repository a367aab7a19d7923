// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include "presentation/FontSettings.h"
#include "presentation/InterfaceTexts.h"
#include "presentation/LanguageCatalogue.h"
#include "presentation/Theme.h"
#include "presentation/ui/AppContext.h"
#include "storage/InitFileStore.h"

#include <QList>
#include <QPixmap>
#include <QString>

class QAction;
class QImage;
class QMainWindow;
class QWidget;

/// The look of the program: the language in use and its texts, the shared font and the theme's
/// picture holders, and how they are put on windows. The main window owns one and hands it the
/// window itself; controls are found by their names, so this knows no window class. Lives in
/// the user-interface thread.
class Presentation
{
public:
    /// programFolder holds "Languages.ini", the language files, "Themes/" and "Images/".
    Presentation(QMainWindow *mainWindow, const QString &programFolder);

    // Language.
    /// The text of a language key, or defaultText when the language has none.
    QString LookupText(const QString &key, const QString &defaultText) const;
    /// Chooses the language through "Languages.ini" (the default one for an empty name) and
    /// applies it.
    void LoadLanguage(const QString &name);
    /// Loads a language file (none for an empty or missing path), sets the main window's texts
    /// and appends the shortcut texts to the menu captions. Runs once, at start-up.
    void ApplyLanguage(const QString &file);
    /// Appends a shortcut text in the language's key names to a menu item's caption.
    void AddShortcutText(QAction *item, bool ctrl, const QString &keyText, bool insert, bool del,
                         bool functionKey, bool alt, bool shift);
    const MainKeptTexts &keptTexts() const { return m_keptTexts; }
    InitFileStore &languageStore() { return m_languageStore; }
    /// Full path of the language file in use, or empty.
    QString currentLanguageFile() const { return m_languageFile; }
    /// The language label of the help file's name.
    QString HelpLanguageLabel() const;
    /// Applies a window's section of the interface texts and then the main font.
    KeptTexts ApplySection(QWidget *window, const QString &section);

    // Fonts.
    const FontSpec &mainFont() const { return m_mainFont; }
    qint32 defaultFontHeight() const { return m_defaultFontHeight; }
    void setDefaultFontHeight(qint32 height) { m_defaultFontHeight = height; }
    FontFlags &fontFlags() { return m_fontFlags; }
    /// The main window takes the font when its name, character set or height differs.
    void ApplyMainFont(const FontSpec &font);
    /// Copies a font into a window by the shared font rules.
    void ApplyWindowFont(QWidget *window, const FontSpec &font) const;
    int dpi() const;

    // Theme pictures.
    /// Loads the theme's pictures (and the custom background) onto the tool bar and the given
    /// document windows.
    void ApplyTheme(const QString &themeName, const QList<QWidget *> &documents);
    bool themeApplied() const { return m_themeApplied; }
    const QImage &picture(ThemePicture which) const { return m_theme.holders[which]; }
    QString customBackground() const { return m_customBackground; }
    void setCustomBackground(const QString &path) { m_customBackground = path; }
    QString themeFolder() const { return m_programFolder + QStringLiteral("Themes/"); }
    QString pictureFolder() const { return m_programFolder + QStringLiteral("Images/"); }
    /// Redraws a picture holder at width x height pixels of a 96 dpi screen.
    void ScalePicture(QImage &holder, int width, int height) const;
    int ScaleForScreen(int n) const;
    /// Width and height of the largest screen in device pixels (each the largest of any
    /// screen): the most a background picture is ever shown at.
    static QSize largestScreen();

    /// A new document window: its texts, its state pictures and the main font.
    KeptTexts PrepareDocumentWindow(QWidget *document);
    /// A document window being shown: its background, panel and marker pictures.
    void ShowDocumentPictures(QWidget *document) const;

private:
    void AddShortcutTexts();

    QMainWindow *m_window;
    QString m_programFolder;
    mutable InitFileStore m_languageStore{InitFileStore::Mode::Plain};
    QString m_languageFile;
    MainKeptTexts m_keptTexts;
    ShortcutNames m_shortcutNames;
    FontSpec m_mainFont;
    qint32 m_defaultFontHeight = -12;
    FontFlags m_fontFlags;
    ThemePictures m_theme;
    QPixmap m_background; ///< the document background, shared by every document window
    QString m_customBackground;
    bool m_themeApplied = false;
};
