// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "presentation/ui/Presentation.h"

#include "presentation/ui/WindowTexts.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QMainWindow>
#include <QToolButton>

namespace {
// Where each kept text of the main window goes.
const struct
{
    // Looked up in the texts that ApplyWindowTexts returns for the main window.
    const char *key;
    // The MainKeptTexts member the text goes into. Each of the 22 members has an entry, so every
    // one is renewed with each language.
    QString MainKeptTexts::*member;
} kMainKept[] = {
    {"FrmMain.m_aMImport", &MainKeptTexts::import},
    {"FrmMain.m_aMFailedToOpen", &MainKeptTexts::failedToOpen},
    {"FrmMain.m_aMFilesToConvert", &MainKeptTexts::filesToConvert},
    {"FrmMain.m_aUnnamed", &MainKeptTexts::unnamed},
    {"FrmMain.m_aMFailedToConvert", &MainKeptTexts::failedToConvert},
    {"FrmMain.m_aMPlaybackFailed", &MainKeptTexts::playbackFailed},
    {"FrmMain.m_aMPauseFailed", &MainKeptTexts::pauseFailed},
    {"FrmMain.m_aMStopFailed", &MainKeptTexts::stopFailed},
    {"FrmMain.m_aMRecordFailed", &MainKeptTexts::recordFailed},
    {"FrmMain.m_aMRecordNextFailed", &MainKeptTexts::recordNextFailed},
    {"FrmMain.m_aMAudioFiles", &MainKeptTexts::audioFiles},
    {"FrmMain.m_aMNo", &MainKeptTexts::no},
    {"FrmMain.m_aMYes", &MainKeptTexts::yes},
    {"FrmMain.m_aMYesToAll", &MainKeptTexts::yesToAll},
    {"FrmMain.m_aMNoToAll", &MainKeptTexts::noToAll},
    {"FrmMain.m_aMCancel", &MainKeptTexts::cancel},
    {"FrmMain.m_aMDiscard", &MainKeptTexts::discard},
    {"FrmMain.m_aMLeftRecording", &MainKeptTexts::leftRecording},
    {"FrmMain.m_aMWarning", &MainKeptTexts::warning},
    {"FrmMain.m_aMError", &MainKeptTexts::error},
    {"FrmMain.m_aMInformation", &MainKeptTexts::information},
    {"FrmMain.m_aMConfirmation", &MainKeptTexts::confirmation},
};

// Names of the modifier and special keys for the shortcut column. They must be filled before
// AddShortcutTexts uses them.
const struct
{
    const char *key;
    QString ShortcutNames::*member;
} kShortcutNames[] = {
    {"FrmMain.m_aMenScShift", &ShortcutNames::shift}, {"FrmMain.m_aMenScCtrl", &ShortcutNames::ctrl},
    {"FrmMain.m_aMenScAlt", &ShortcutNames::alt},     {"FrmMain.m_aMenScDelete", &ShortcutNames::del},
    {"FrmMain.m_aMenScInsert", &ShortcutNames::ins},  {"FrmMain.m_aMenScF", &ShortcutNames::f},
};

// The tool bar's buttons and the theme picture each one shows.
const struct
{
    // Object name of a tool bar button; a button that cannot be found is skipped.
    const char *button;
    // The theme picture the button shows as its icon. PicBtnFind has no entry here.
    ThemePicture picture;
} kGlyphs[] = {
    {"BtnOpen", PicBtnOpen},     {"BtnSave", PicBtnSave},     {"BtnStop", PicBtnStop},
    {"BtnPlay", PicBtnPlay},     {"BtnPause", PicBtnPause},   {"BtnRecord", PicBtnRecord},
    {"BtnRecordNext", PicBtnRecordNext}, {"BtnConvert", PicBtnConvert},
    {"BtnFilePool", PicBtnFilePool}};

// Keeps the tool bar's background picture over the whole tool bar panel.
class CoverParent : public QObject
{
public:
    // Parented to the panel, so it is deleted with the panel. The cover is only pointed at, not
    // owned.
    CoverParent(QWidget *parent, QWidget *cover)
        : QObject(parent)
        , m_cover(cover)
    {
        // ApplyTheme uses this name to see that the panel already has its filter.
        setObjectName(QStringLiteral("CoverParent"));
        parent->installEventFilter(this);
        m_cover->setGeometry(parent->rect());
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Installed only on the panel, so the watched object is that widget. Returning false lets
        // the resize go on to the panel.
        if (event->type() == QEvent::Resize)
            m_cover->setGeometry(static_cast<QWidget *>(watched)->rect());
        return false;
    }

private:
    QWidget *m_cover;
};

QPixmap pixmapOf(const QImage &image)
{
    // A null image gives a null pixmap, and a label given that pixmap is cleared.
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

QIcon iconOf(const QImage &image)
{
    // A null image gives an empty icon, so a picture that failed to load removes the old icon.
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

template <class T>
T *controlOf(QWidget *window, const char *name)
{
    // Null when nothing is found by that name or the control found is not a T. Callers here test
    // the result.
    return qobject_cast<T *>(FindControl(window, QLatin1String(name)));
}

// A null pixmap clears the label; a missing label is passed over.
void setLabelPicture(QWidget *window, const char *name, const QPixmap &pixmap)
{
    if (auto *label = controlOf<QLabel>(window, name)) {
        if (pixmap.isNull())
            label->clear();
        else
            label->setPixmap(pixmap);
    }
}
} // namespace

// Puts the designed font on the main window and records its height as the default height.
Presentation::Presentation(QMainWindow *mainWindow, const QString &programFolder)
    : m_window(mainWindow)
    , m_programFolder(programFolder)
    , m_mainFont(DesignedFont())
{
    m_window->setFont(ToQFont(m_mainFont, m_window->font()));
    // Recorded before any chosen font can change m_mainFont.
    m_defaultFontHeight = m_mainFont.height;
}

QString Presentation::LookupText(const QString &key, const QString &defaultText) const
{
    // Reads from the store that ApplyLanguage last filled, giving defaultText for a key the
    // language lacks.
    return m_languageStore.ReadString(key, defaultText);
}

void Presentation::LoadLanguage(const QString &name)
{
    ApplyLanguage(FindLanguageFile(m_programFolder, name));
}

void Presentation::ApplyLanguage(const QString &file)
{
    // Loaded first, because every lookup below reads from this store. The file is kept for
    // HelpLanguageLabel.
    m_languageFile = LoadLanguageFile(m_languageStore, file);

    const KeptTexts kept = ::ApplyWindowTexts(
        m_window, QStringLiteral("FrmMain"),
        [this](const QString &key, const QString &text) { return LookupText(key, text); });
    // The shortcut names are filled before AddShortcutTexts, at the end of this method, builds the
    // shortcut columns from them.
    for (const auto &k : kShortcutNames)
        m_shortcutNames.*k.member = kept.value(QLatin1String(k.key));
    for (const auto &k : kMainKept)
        m_keptTexts.*k.member = kept.value(QLatin1String(k.key));

    // Each control is looked up by name and changed only when it is present and of the expected
    // type.
    auto *close = controlOf<QAction>(m_window, "MenClose");
    if (auto *popClose = controlOf<QAction>(m_window, "PopClose"); popClose && close)
        popClose->setText(close->text());
    // The tool tips repeat the captions just applied, so they follow the language.
    for (const auto &g : kGlyphs) {
        if (auto *button = controlOf<QToolButton>(m_window, g.button))
            button->setToolTip(button->text());
    }
    // The two view buttons carry their menu items' captions.
    const struct { const char *button; const char *item; } mirrored[] = {
        {"BtnConvert", "MenConverter"}, {"BtnFilePool", "MenFilenamepool"}};
    // Copied before AddShortcutTexts appends the shortcut column to the menu items, so the buttons
    // never carry it.
    for (const auto &m : mirrored) {
        auto *button = controlOf<QToolButton>(m_window, m.button);
        auto *item = controlOf<QAction>(m_window, m.item);
        if (button && item) {
            button->setText(item->text());
            button->setToolTip(button->text());
        }
    }
    // Runs last, because it appends to the captions just set.
    AddShortcutTexts();
}

void Presentation::AddShortcutTexts()
{
    // These items never use Insert, Delete or Alt, so the table leaves them out and passes false
    // for them.
    const struct
    {
        const char *item;
        bool ctrl;
        const char *key;
        bool functionKey;
        bool shift;
    } keys[] = {
        {"MenNew", true, "N", false, false},          {"MenOpen", true, "O", false, false},
        {"MenSave", true, "S", false, false},         {"MenExit", true, "Q", false, false},
        {"MenPlay", true, "P", false, false},         {"MenRecord", true, "R", false, false},
        {"MenStop", true, "I", false, false},         {"MenRecordNext", false, "4", true, false},
        {"MenNext", false, "1", true, true},          {"MenLast", false, "2", true, true},
        {"MenConverter", false, "2", true, false},    {"MenFilenamepool", false, "3", true, false},
        {"MenPlaylist", false, "5", true, false},     {"MenUsage", false, "1", true, false},
    };
    for (const auto &k : keys) {
        if (auto *item = controlOf<QAction>(m_window, k.item))
            AddShortcutText(item, k.ctrl, QLatin1String(k.key), false, false, k.functionKey, false, k.shift);
    }
}

// Appends to the caption the item has now, so each call adds one more shortcut text.
void Presentation::AddShortcutText(QAction *item, bool ctrl, const QString &keyText, bool insert,
                                   bool del, bool functionKey, bool alt, bool shift)
{
    // The toolkit shows the text after a TAB as the menu's shortcut column.
    item->setText(item->text()
                  + ShortcutText(m_shortcutNames, ctrl, keyText, insert, del, functionKey, alt, shift));
}

QString Presentation::HelpLanguageLabel() const
{
    return ::HelpLanguageLabel(m_languageFile);
}

KeptTexts Presentation::ApplySection(QWidget *window, const QString &section)
{
    // A section's kept texts are returned to the caller and not stored here.
    const KeptTexts kept = ::ApplyWindowTexts(
        window, section,
        [this](const QString &key, const QString &text) { return LookupText(key, text); });
    // The main font follows the texts and is sized at the main window's vertical DPI.
    ApplyWindowFont(window, m_mainFont);
    return kept;
}

int Presentation::dpi() const
{
    // The vertical logical DPI is used for font heights; ScaleForScreen uses the horizontal one.
    return m_window->logicalDpiY();
}

void Presentation::ApplyWindowFont(QWidget *window, const FontSpec &font) const
{
    ::ApplyWindowFont(window, font, dpi());
}

void Presentation::ApplyMainFont(const FontSpec &font)
{
    // Pitch is not compared, so a font that differs only in pitch changes nothing. Any other
    // difference copies all four fields.
    if (font.name == m_mainFont.name && font.charset == m_mainFont.charset
        && font.height == m_mainFont.height)
        return;
    m_mainFont.name = font.name;
    m_mainFont.charset = font.charset;
    m_mainFont.pitch = font.pitch;
    m_mainFont.height = font.height;
    m_window->setFont(ToQFont(m_mainFont, m_window->font()));
}

QSize Presentation::largestScreen()
{
    // Starts as an invalid size. expandedTo takes width and height separately, so screens of 1920
    // x 1080 and 1080 x 1920 give 1920 x 1920.
    QSize largest;
    for (const QScreen *screen : QGuiApplication::screens()) {
        // Geometry is in device-independent units, and multiplying by the pixel ratio gives device
        // pixels: 1920 x 1080 at ratio 2 counts as 3840 x 2160.
        const QSize pixels = screen->geometry().size() * screen->devicePixelRatio();
        largest = largest.expandedTo(pixels);
    }
    // With no screens the size stays invalid, and therefore empty, so 1920 x 1080 is assumed.
    return largest.isEmpty() ? QSize(1920, 1080) : largest;
}

int Presentation::ScaleForScreen(int n) const
{
    // Uses the horizontal logical DPI. At 144, 42 gives 42 * 144 / 96 = 63; at 96 or less n stays
    // as it is.
    return ::ScaleForScreen(n, m_window->logicalDpiX());
}

void Presentation::ScalePicture(QImage &holder, int width, int height) const
{
    // Both sides are scaled for the screen before the picture is stretched.
    StretchPicture(holder, ScaleForScreen(width), ScaleForScreen(height));
}

KeptTexts Presentation::PrepareDocumentWindow(QWidget *document)
{
    // Texts from the FrmChild section come first, then the state pictures, then the main font.
    const KeptTexts kept = ::ApplyWindowTexts(
        document, QStringLiteral("FrmChild"),
        [this](const QString &key, const QString &text) { return LookupText(key, text); });
    // The state pictures stay those of the theme in force at the document's creation.
    setLabelPicture(document, "ImgStop", pixmapOf(m_theme.holders[PicBtnStop]));
    setLabelPicture(document, "ImgPlay", pixmapOf(m_theme.holders[PicBtnPlay]));
    setLabelPicture(document, "ImgRecord", pixmapOf(m_theme.holders[PicBtnRecord]));
    setLabelPicture(document, "ImgPause", pixmapOf(m_theme.holders[PicBtnPause]));
    ApplyWindowFont(document, m_mainFont);
    return kept;
}

void Presentation::ShowDocumentPictures(QWidget *document) const
{
    // One picture for every document window: a pixmap copy shares its pixels.
    setLabelPicture(document, "ImgMain", m_background);
    // The start button reuses the end button's icon when both exist, so the find picture is
    // converted once.
    auto *endPos = controlOf<QAbstractButton>(document, "BtnEndPos");
    if (endPos)
        endPos->setIcon(iconOf(m_theme.holders[PicBtnFind]));
    if (auto *startPos = controlOf<QAbstractButton>(document, "BtnStartPos"))
        startPos->setIcon(endPos ? endPos->icon() : iconOf(m_theme.holders[PicBtnFind]));
    // Stays null when the main window has no ImgButtons or it shows no picture, and the document's
    // panel is then cleared.
    QPixmap panel;
    if (auto *buttons = controlOf<QLabel>(m_window, "ImgButtons"))
        panel = buttons->pixmap();
    setLabelPicture(document, "ImgPanel", panel);
}

void Presentation::ApplyTheme(const QString &themeName, const QList<QWidget *> &documents)
{
    // A missing theme file or entry gives the picture folder as the path. LoadPicture refuses a
    // folder, which leaves a null holder.
    m_theme.paths = ReadThemePaths(themeFolder() + themeName, pictureFolder());

    static const ThemePicture buttons[] = {PicBtnOpen,  PicBtnSave,       PicBtnStop,
                                           PicBtnPause, PicBtnPlay,       PicBtnRecord,
                                           PicBtnRecordNext, PicBtnConvert, PicBtnFilePool,
                                           PicBtnFind};
    // The find picture is 30 x 30 before screen scaling; the tool bar glyphs are 42 x 42.
    for (ThemePicture p : buttons) {
        m_theme.holders[p] = LoadPicture(m_theme.paths[p]);
        const int size = p == PicBtnFind ? 30 : 42;
        ScalePicture(m_theme.holders[p], size, size);
    }
    // The custom background replaces ImgMain's path only while it names an existing file.
    if (QFileInfo(m_customBackground).isFile())
        m_theme.paths[PicImgMain] = m_customBackground;
    // The two backgrounds are stretched over a window's area at most, so they are kept at no
    // more than the largest screen's pixels, however large the file.
    const QSize screen = largestScreen();
    // Each side is limited on its own: a 6000 x 3000 file on a 1920 x 1080 screen comes back no
    // larger than 1920 x 1080.
    m_theme.holders[PicImgMain] = LoadPicture(m_theme.paths[PicImgMain], screen);
    m_theme.holders[PicImgPanel] = LoadPicture(m_theme.paths[PicImgPanel], screen);
    // Converted once here and shared by every document window through ShowDocumentPictures.
    m_background = pixmapOf(m_theme.holders[PicImgMain]);

    // The icon size equals the size the glyphs were stretched to above.
    const QSize glyphSize(ScaleForScreen(42), ScaleForScreen(42));
    for (const auto &g : kGlyphs) {
        if (auto *button = controlOf<QToolButton>(m_window, g.button)) {
            button->setIconSize(glyphSize);
            button->setIcon(iconOf(m_theme.holders[g.picture]));
        }
    }

    auto *panel = controlOf<QWidget>(m_window, "PnlTop");
    auto *cover = controlOf<QLabel>(m_window, "ImgButtons");
    // The filter and the panel picture need both the panel and its label; if either is missing,
    // neither is set.
    if (panel && cover) {
        // At most one filter is made per panel, found by its object name.
        if (!panel->findChild<QObject *>(QStringLiteral("CoverParent"), Qt::FindDirectChildrenOnly))
            new CoverParent(panel, cover);
        // A null panel picture clears the label, so the previous theme's panel does not stay.
        if (m_theme.holders[PicImgPanel].isNull())
            cover->clear();
        else
            cover->setPixmap(QPixmap::fromImage(m_theme.holders[PicImgPanel]));
    }

    // Open documents get the new background, find icons and panel. Their state pictures stay as
    // they were set at creation.
    for (QWidget *document : documents)
        ShowDocumentPictures(document);
    m_themeApplied = true;
}
