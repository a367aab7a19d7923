// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// Language, interface texts, fonts and theme pictures of the main window and of the windows
// that take them from it.
#include "shell/ui/TFrmMain.h"

#include "audio/ui/TFrmAudio.h"
#include "files/TypeLists.h"
#include "dialogs/ui/TFrmOptions.h"
#include "presentation/TimeText.h"
#include "presentation/ui/WindowTexts.h"
#include "presentation/ui/Named.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <cmath>

namespace {
// Where each kept text of the main window goes.
const struct
{
    // Looked up in the texts that ApplyWindowTexts returns for the main window, not in the
    // language store itself.
    const char *key;
    // The MainKeptTexts member that receives the text, so that one loop in ApplyLanguage fills
    // every listed field.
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
    {"FrmMain.m_aMWarning", &MainKeptTexts::warning},
    {"FrmMain.m_aMError", &MainKeptTexts::error},
    {"FrmMain.m_aMInformation", &MainKeptTexts::information},
    {"FrmMain.m_aMConfirmation", &MainKeptTexts::confirmation},
};

// Names of the modifier and special keys that ShortcutText joins into each menu item's shortcut
// column. ApplyLanguage fills them before AddShortcutTexts runs.
const struct
{
    const char *key;
    QString ShortcutNames::*member;
} kShortcutNames[] = {
    {"FrmMain.m_aMenScShift", &ShortcutNames::shift}, {"FrmMain.m_aMenScCtrl", &ShortcutNames::ctrl},
    {"FrmMain.m_aMenScAlt", &ShortcutNames::alt},     {"FrmMain.m_aMenScDelete", &ShortcutNames::del},
    {"FrmMain.m_aMenScInsert", &ShortcutNames::ins},  {"FrmMain.m_aMenScF", &ShortcutNames::f},
};

// Keeps the tool bar's background picture over the whole tool bar panel.
class CoverParent : public QObject
{
public:
    // Parented to the panel, so it is deleted with the panel. The cover widget is only pointed at,
    // not owned.
    CoverParent(QWidget *parent, QWidget *cover)
        : QObject(parent)
        , m_cover(cover)
    {
        // ApplyTheme looks for this name among the panel's direct children, so at most one filter
        // is made per panel.
        setObjectName(QStringLiteral("CoverParent"));
        parent->installEventFilter(this);
        // Sizes the cover at once, because the panel may not be resized again after the filter is
        // installed.
        m_cover->setGeometry(parent->rect());
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Installed only on the panel, so the watched object is that widget and the cast holds.
        if (event->type() == QEvent::Resize)
            m_cover->setGeometry(static_cast<QWidget *>(watched)->rect());
        // Returning false lets the resize reach the panel as well; the filter only follows it.
        return false;
    }

private:
    QWidget *m_cover;
};

QPixmap pixmapOf(const QImage &image)
{
    // A null image gives a null pixmap without a conversion, and setLabelPicture turns that into a
    // cleared label.
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

QIcon iconOf(const QImage &image)
{
    // A null image gives an empty icon, so a button whose theme picture failed to load loses its
    // old icon.
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

template <class T>
T *controlOf(QWidget *window, const char *name)
{
    // Null when FindControl finds nothing or when the control found is not a T. The callers here
    // test the result.
    return qobject_cast<T *>(FindControl(window, QLatin1String(name)));
}

// A null pixmap clears the label, so no picture of an earlier theme stays on it. A missing label
// is passed over.
void setLabelPicture(QWidget *window, const char *name, const QPixmap &pixmap)
{
    if (auto *label = controlOf<QLabel>(window, name)) {
        if (pixmap.isNull())
            label->clear();
        else
            label->setPixmap(pixmap);
    }
}
}

QString TFrmMain::LookupText(const QString &key, const QString &defaultText)
{
    // Reads from the store that ApplyLanguage last filled. defaultText comes back for a key the
    // language lacks.
    return m_languageStore.ReadString(key, defaultText);
}

void TFrmMain::LoadLanguage(const QString &name)
{
    ApplyLanguage(FindLanguageFile(m_folders.program, name));
}

void TFrmMain::ApplyLanguage(const QString &file)
{
    // The store must be loaded first, because every lookup below reads from it through LookupText.
    // The file is kept for HelpLanguageLabel.
    m_languageFile = LoadLanguageFile(m_languageStore, file);

    const KeptTexts kept = ::ApplyWindowTexts(
        this, QStringLiteral("FrmMain"),
        [this](const QString &key, const QString &text) { return LookupText(key, text); });
    // The shortcut names must be in place before AddShortcutTexts, at the end of this method,
    // builds the shortcut columns from them.
    for (const auto &k : kShortcutNames)
        m_shortcutNames.*k.member = kept.value(QLatin1String(k.key));
    for (const auto &k : kMainKept)
        m_keptTexts.*k.member = kept.value(QLatin1String(k.key));

    // The pop-up menu's Close takes the menu item's caption. That caption carries no shortcut
    // text, since AddShortcutTexts does not list MenClose.
    PopClose->setText(MenClose->text());
    // The tool tips repeat the captions just applied, so they follow the language.
    for (QToolButton *button : {BtnOpen, BtnSave, BtnStop, BtnPlay, BtnPause, BtnRecord, BtnRecordNext})
        button->setToolTip(button->text());
    // The view buttons copy their menu items' captions before AddShortcutTexts appends the
    // shortcut column, so the buttons never show it.
    BtnConvert->setText(MenConverter->text());
    BtnConvert->setToolTip(BtnConvert->text());
    BtnFilePool->setText(MenFilenamepool->text());
    BtnFilePool->setToolTip(BtnFilePool->text());
    // A translated caption wider than the designed button widens it rather than being cut.
    for (QToolButton *button : {BtnOpen, BtnSave, BtnStop, BtnPlay, BtnPause, BtnRecord,
                                BtnRecordNext, BtnConvert, BtnFilePool})
        button->setFixedWidth(qMax(button->minimumWidth(), button->sizeHint().width()));
    // The open dialog is created on the first language and named so that its texts are found.
    // Later languages only renew its filters.
    if (!OpdAudio)
        OpdAudio = Named<QFileDialog>(this, "OpdAudio");
    // The filter list is rebuilt from the audioFiles text kept above, so its description follows
    // the language.
    OpdAudio->setNameFilters(FilterTextToNameFilters(BuildOpenFilter(m_keptTexts.audioFiles)));

    // Runs last, because it appends to the captions that ApplyWindowTexts has just set.
    AddShortcutTexts();
}

void TFrmMain::AddShortcutTexts()
{
    // The arguments after the item are: Ctrl, key text, Insert, Delete, function key, Alt and
    // Shift. The first seven items use Ctrl with a letter.
    AddShortcutText(MenNew, true, QStringLiteral("N"), false, false, false, false, false);
    AddShortcutText(MenOpen, true, QStringLiteral("O"), false, false, false, false, false);
    AddShortcutText(MenSave, true, QStringLiteral("S"), false, false, false, false, false);
    AddShortcutText(MenExit, true, QStringLiteral("Q"), false, false, false, false, false);
    AddShortcutText(MenPlay, true, QStringLiteral("P"), false, false, false, false, false);
    AddShortcutText(MenRecord, true, QStringLiteral("R"), false, false, false, false, false);
    AddShortcutText(MenStop, true, QStringLiteral("I"), false, false, false, false, false);
    // From here on the key text is a function key number, and MenNext and MenLast add Shift.
    AddShortcutText(MenRecordNext, false, QStringLiteral("4"), false, false, true, false, false);
    AddShortcutText(MenNext, false, QStringLiteral("1"), false, false, true, false, true);
    AddShortcutText(MenLast, false, QStringLiteral("2"), false, false, true, false, true);
    AddShortcutText(MenConverter, false, QStringLiteral("2"), false, false, true, false, false);
    AddShortcutText(MenFilenamepool, false, QStringLiteral("3"), false, false, true, false, false);
    AddShortcutText(MenPlaylist, false, QStringLiteral("5"), false, false, true, false, false);
    AddShortcutText(MenUsage, false, QStringLiteral("1"), false, false, true, false, false);
}

// Appends to whatever caption the item has now, so each call adds one more shortcut text.
void TFrmMain::AddShortcutText(QAction *item, bool ctrl, const QString &keyText, bool insert,
                               bool del, bool functionKey, bool alt, bool shift)
{
    // The toolkit shows the text after a TAB as the menu's shortcut column.
    item->setText(item->text()
                  + ShortcutText(m_shortcutNames, ctrl, keyText, insert, del, functionKey, alt, shift));
}

KeptTexts TFrmMain::ApplySection(QWidget *window, const QString &section)
{
    const KeptTexts kept = ::ApplyWindowTexts(
        window, section,
        [this](const QString &key, const QString &text) { return LookupText(key, text); });
    // A window counts as the options window only for the FrmOpt section, and only when the cast
    // confirms its type.
    auto *options = section == QLatin1String("FrmOpt") ? qobject_cast<TFrmOptions *>(window) : nullptr;
    if (options) {
        // The tool tip is the translated hint, followed by ": " and the path of the custom
        // background when one is chosen.
        QString hint = kept.value(QStringLiteral("FrmOpt.BtnCustBackground"));
        if (!m_customBackground.isEmpty())
            hint += QStringLiteral(": ") + m_customBackground;
        options->BtnCustBackground->setToolTip(hint);
    }
    // ApplyWindowFont sets the font height using the main window's vertical logical DPI.
    ApplyWindowFont(window, m_mainFont);
    if (options) {
        // Both boxes must be editable, since lineEdit() is null otherwise. Their text is left
        // unselected once the texts and font are on the window.
        options->CbbTheme->lineEdit()->deselect();
        options->CbbBitrate->lineEdit()->deselect();
    }
    return kept;
}

void TFrmMain::ApplyWindowFont(QWidget *window, const FontSpec &font)
{
    ::ApplyWindowFont(window, font, logicalDpiY());
}

// Texts from the FrmChild section come first, then the four state pictures, then the main font.
KeptTexts TFrmMain::PrepareDocumentWindow(QWidget *document)
{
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

void TFrmMain::ShowDocumentPictures(QWidget *document)
{
    // Converts the theme's background on every call; a null holder clears the label.
    setLabelPicture(document, "ImgMain", pixmapOf(m_theme.holders[PicImgMain]));
    auto *endPos = controlOf<QAbstractButton>(document, "BtnEndPos");
    if (endPos)
        endPos->setIcon(iconOf(m_theme.holders[PicBtnFind]));
    // The start button reuses the end button's icon when both exist, so the find picture is
    // converted only once.
    if (auto *startPos = controlOf<QAbstractButton>(document, "BtnStartPos"))
        startPos->setIcon(endPos ? endPos->icon() : iconOf(m_theme.holders[PicBtnFind]));
    // The document's panel shows the same pixmap as the main window's tool bar panel. When that
    // panel is cleared, the document's panel is cleared too.
    const QPixmap panel = ImgButtons->pixmap();
    setLabelPicture(document, "ImgPanel", panel);
}

void TFrmMain::ScalePicture(QImage &holder, int width, int height) const
{
    // Sizes are given for a 96 dpi screen. At 120 ppi a 42 x 42 picture becomes 52 x 52, because
    // 42 * 120 / 96 = 52.5 is truncated.
    StretchPicture(holder, ScaleForScreen(width), ScaleForScreen(height));
}

void TFrmMain::ApplyTheme(const QString &themeName)
{
    // A missing theme file or entry gives the picture folder itself as the path. LoadPicture
    // refuses a folder, which leaves a null holder.
    m_theme.paths = ReadThemePaths(themeFolder() + themeName, pictureFolder());

    // These ten pictures are stretched to a fixed size; ImgMain and ImgPanel are loaded further
    // down without stretching.
    static const ThemePicture buttons[] = {PicBtnOpen,  PicBtnSave,       PicBtnStop,
                                           PicBtnPause, PicBtnPlay,       PicBtnRecord,
                                           PicBtnRecordNext, PicBtnConvert, PicBtnFilePool,
                                           PicBtnFind};
    for (ThemePicture p : buttons) {
        m_theme.holders[p] = LoadPicture(m_theme.paths[p]);
        // The find picture, used by the document windows' position buttons, is 30 x 30 before
        // screen scaling; the tool bar glyphs are 42 x 42.
        const int size = p == PicBtnFind ? 30 : 42;
        ScalePicture(m_theme.holders[p], size, size);
    }
    // The custom background replaces ImgMain's path only while it names an existing file.
    // Otherwise the theme's own background is loaded.
    if (QFileInfo(m_customBackground).isFile())
        m_theme.paths[PicImgMain] = m_customBackground;
    // No limit is given here, so both backgrounds keep the file's own size.
    m_theme.holders[PicImgMain] = LoadPicture(m_theme.paths[PicImgMain]);
    m_theme.holders[PicImgPanel] = LoadPicture(m_theme.paths[PicImgPanel]);

    // PicBtnFind has no tool bar button, so it is left out here; it reaches documents only through
    // ShowDocumentPictures.
    const struct { QToolButton *button; ThemePicture picture; } glyphs[] = {
        {BtnOpen, PicBtnOpen},     {BtnSave, PicBtnSave},     {BtnStop, PicBtnStop},
        {BtnPlay, PicBtnPlay},     {BtnPause, PicBtnPause},   {BtnRecord, PicBtnRecord},
        {BtnRecordNext, PicBtnRecordNext}, {BtnConvert, PicBtnConvert},
        {BtnFilePool, PicBtnFilePool}};
    // The icon size equals the size the glyphs were stretched to above.
    const QSize glyphSize(ScaleForScreen(42), ScaleForScreen(42));
    for (const auto &g : glyphs) {
        g.button->setIconSize(glyphSize);
        g.button->setIcon(iconOf(m_theme.holders[g.picture]));
    }

    // The cover filter is installed once; later themes only change the picture it keeps sized.
    if (!PnlTop->findChild<QObject *>(QStringLiteral("CoverParent"), Qt::FindDirectChildrenOnly))
        new CoverParent(PnlTop, ImgButtons);
    // With no panel picture the label is cleared, so the previous theme's panel does not stay.
    if (m_theme.holders[PicImgPanel].isNull())
        ImgButtons->clear();
    else
        ImgButtons->setPixmap(QPixmap::fromImage(m_theme.holders[PicImgPanel]));

    // Open documents get the new background, find icons and panel. Their state pictures keep those
    // of the theme in force when they were created.
    for (TFrmAudio *document : documentWindows())
        ShowDocumentPictures(document);
    // Set last, because the theme box's handler ignores changes until this is true.
    m_themeApplied = true;
}

// Fills the theme box and connects the theme, background and font controls of the options window
// to this window.
void TFrmMain::PrepareOptionsWindow(TFrmOptions *options)
{
    // The theme box lists the themes but keeps its text, which the settings set.
    const QString theme = options->CbbTheme->currentText();
    // Clearing also empties the edit text, so the saved text is put back after the list is
    // refilled.
    options->CbbTheme->clear();
    options->CbbTheme->addItems(ThemeList(themeFolder()));
    options->CbbTheme->setEditText(theme);

    // Every change of the box's text, typed or picked, applies that theme at once. The options
    // window then takes the main window's window colours and font family.
    connect(options->CbbTheme, &QComboBox::currentTextChanged, this, [this, options](const QString &text) {
        // The settings fill the box before the first theme is applied at start-up.
        if (!m_themeApplied)
            return;
        ApplyTheme(text);
        QPalette palette = options->palette();
        palette.setColor(QPalette::Window, this->palette().color(QPalette::Window));
        palette.setColor(QPalette::WindowText, this->palette().color(QPalette::WindowText));
        options->setPalette(palette);
        QFont font = options->font();
        font.setFamily(m_mainFont.name);
        options->setFont(font);
    });

    // Rebuilds the background button's hint, with the English text as fallback. It runs at the end
    // of this method and after each background change.
    auto backgroundHint = [this, options] {
        QString hint = LookupText(QStringLiteral("FrmOpt.BtnCustBackground"),
                                  EnglishText(QStringLiteral("FrmOpt.BtnCustBackground")));
        if (!m_customBackground.isEmpty())
            hint += QStringLiteral(": ") + m_customBackground;
        options->BtnCustBackground->setToolTip(hint);
    };
    connect(options->BtnCustBackground, &QPushButton::clicked, this, [this, options, backgroundHint] {
        // The file dialog is created on the first click and found by its name afterwards, so its
        // settings are made only once.
        auto *dialog = options->findChild<QFileDialog *>(QStringLiteral("OpdBackground"));
        if (!dialog) {
            dialog = Named<QFileDialog>(options, "OpdBackground");
            dialog->setFileMode(QFileDialog::ExistingFile);
            dialog->setNameFilters(FilterTextToNameFilters(QStringLiteral("(*.JPG)|*.jpg|")));
            dialog->setDefaultSuffix(QStringLiteral("JPG"));
        }
        // Nothing changes when the dialog is cancelled or returns no file.
        if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
            return;
        m_customBackground = dialog->selectedFiles().first();
        // Applying the theme in the box again loads ImgMain from the new file and shows it in
        // every document window.
        ApplyTheme(options->CbbTheme->currentText());
        backgroundHint();
    });
    connect(options->BtnCustBackgroundReset, &QPushButton::clicked, this, [this, options, backgroundHint] {
        // With the path cleared, the file test in ApplyTheme fails and the theme's own background
        // comes back.
        m_customBackground.clear();
        ApplyTheme(options->CbbTheme->currentText());
        backgroundHint();
    });

    // Finds the font dialog by its name, or creates it once as a child of the options window.
    auto fontDialog = [options] {
        auto *dialog = options->findChild<QFontDialog *>(QStringLiteral("FodFont"));
        if (!dialog)
            dialog = Named<QFontDialog>(options, "FodFont");
        return dialog;
    };
    connect(options->BtnFont, &QPushButton::clicked, this, [this, options, fontDialog] {
        QFontDialog *dialog = fontDialog();
        // The dialog starts from the options window's font, which may already hold a choice not
        // yet confirmed with OK.
        dialog->setCurrentFont(options->font());
        if (dialog->exec() != QDialog::Accepted)
            return;
        // Starts from the options window's current spec, so fields the dialog does not set are
        // kept.
        FontSpec chosen = WindowFontSpec(options, logicalDpiY());
        const QFont font = dialog->selectedFont();
        chosen.name = font.family();
        chosen.pitch = font.fixedPitch() ? 2 : 0;
        // The height is stored as a negative pixel count. A pixel size is taken as it is, and a
        // point size is converted at the screen DPI: 9 pt at 96 dpi gives -lround(9 * 96 / 72) =
        // -12.
        chosen.height = font.pixelSize() > 0
                            ? -font.pixelSize()
                            : -qint32(std::lround(font.pointSizeF() * logicalDpiY() / 72.0));
        // Only the options window takes the font here; the main window follows when the dialog is
        // accepted.
        ApplyWindowFont(options, chosen);
    });
    connect(options->BtnFontReset, &QPushButton::clicked, this, [this, options] {
        // Reset takes the system icon font at the designed height.
        FontSpec reset = SystemIconFont();
        reset.height = m_defaultFontHeight;
        ApplyWindowFont(options, reset);
    });
    // OK takes the chosen font into the main window; its height counts as chosen only when it
    // differs from the designed one.
    connect(options, &QDialog::accepted, this, [this, options] {
        const FontSpec chosen = WindowFontSpec(options, logicalDpiY());
        ApplyMainFont(chosen);
        m_fontFlags.useFontHeight = chosen.height != m_defaultFontHeight;
    });
    // Sets the first hint now, before any click.
    backgroundHint();
}

QString TFrmMain::HelpLanguageLabel() const
{
    // Names the language of the file loaded by the last ApplyLanguage.
    return ::HelpLanguageLabel(m_languageFile);
}

QString TFrmMain::TimeLabelText(qint32 milliseconds) const
{
    // Reads the option from the options window's check box, so that window must exist before any
    // time text is made.
    return ::TimeLabelText(milliseconds, m_frmOptions->ChbMilliseconds->isChecked());
}
