// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "shell/ui/TFrmMain.h"

#include "audio/AudioEngine.h"
#include "audio/BackgroundEncoder.h"
#include "audio/ui/DocumentCommands.h"
#include "audio/ui/LeftRecordingsOffer.h"
#include "audio/ui/TFrmAudio.h"
#include "converter/PendingConversions.h"
#include "converter/ui/TFrmConvert.h"
#include "converter/ui/TFrmFilePool.h"
#include "converter/ui/TFrmProgress.h"
#include "dialogs/HelpLinks.h"
#include "dialogs/ui/TFrmAbout.h"
#include "dialogs/ui/TFrmOptions.h"
#include "dialogs/ui/TFrmTextInput.h"
#include "files/FileTools.h"
#include "files/TypeLists.h"
#include "presentation/TimeText.h"
#include "audio/DocumentFiles.h"
#include "shell/ui/MainConverter.h"
#include "shell/ui/MessageDialogs.h"
#include "files/TemporaryFiles.h"
#include "playlist/ui/TFrmPlayList.h"
#include "presentation/ui/CaptionWidth.h"
#include "presentation/ui/Desktop.h"
#include "presentation/ui/Named.h"
#include "shell/ui/PlayListDevice.h"
#include "storage/InstallationRecord.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

// The background MP3 encodings of the documents, run by the converter's list of pending
// conversions with the program's own lame.
class TFrmMain::MainEncoder : public BackgroundEncoder
{
public:
    // Holds the two objects by reference and copies neither, so both must outlive the encoder. The
    // window's folder record is referenced while the constructor is still filling it in, so later
    // encodings see the folders that are resolved afterwards.
    MainEncoder(PendingConversions &pending, const AppFolders &folders) : m_pending(pending), m_folders(folders) {}
    bool startMp3Encoding(const QString &wav, const QString &artist, const QString &album,
                          const QString &year, const QString &bitrateText) override
    {
        // Passes on what the pending list reports about starting the encoding. The encoder
        // program's path is built from the bin folder at each call, not once at construction.
        return m_pending.StartMp3Encoding(m_folders.binFolder() + QStringLiteral("lame"), wav, artist, album,
                                          year, bitrateText);
    }

private:
    // Owned by the main window as a Qt child; this encoder only starts encodings through it.
    PendingConversions &m_pending;
    const AppFolders &m_folders;
};

namespace {
// Shown as it stands, without a lookup in the language file, because the tool check runs before
// the settings and the language are loaded.
const char *const kToolsMissing =
    "Installation corrupted: At least one of the converter files is missing. Please reinstall or "
    "check the 'bin'-folder!";
}

// Parses the command line, resolves the program's folders and builds the window and its dialogs.
// Nothing here is shown or loaded from the settings; that waits for the first showing.
TFrmMain::TFrmMain(const QString &programFolder, const QStringList &args, QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("TFrmMain"));

    // Creation, in the order the rest of the program relies on.
    buildWindow();
    // Parented to the window, so Qt deletes it; the encoder made next keeps a reference to it and
    // must not be created earlier.
    m_pendingConversions = new PendingConversions(this);
    m_encoder = std::make_unique<MainEncoder>(*m_pendingConversions, m_folders);
    m_engine = std::make_unique<AudioEngine>();
    // Plays the playlist through the same engine the documents use, so it needs the engine first
    // and must go before the engine on teardown.
    m_playListDevice = std::make_unique<PlayListDevice>(*m_engine);
    m_desktop = std::make_unique<SystemDesktop>();
    m_converter = std::make_unique<MainConverter>(this);
    // The document commands get the window in two of its roles plus the engine, encoder and
    // converter, so all of those must exist by now.
    m_documents = std::make_unique<DocumentCommands>(*this, *this, *m_engine, *m_encoder, *m_converter);
    m_folders.program = WithTrailingSlash(programFolder);
    m_presentation = std::make_unique<Presentation>(this, m_folders.program);

    // The License item appears only when the license file is present in the program folder.
    MenLicense->setVisible(QFileInfo::exists(m_folders.licenseFile()));
    // Both Changes and Check for update depend on the changes file, so an installation without it
    // shows neither.
    const bool changes = QFileInfo::exists(m_folders.changesFile());
    MenReadMe->setVisible(changes);
    MenCheckUpdate->setVisible(changes);

    // A first argument of -conv, in any case, opens the converter at start and is not a file. For
    // example, {"-CONV", "a.wav"} gives a converter start and the file list {"a.wav"}.
    m_openConverter = !args.isEmpty() && args.first().toLower() == QLatin1String("-conv");
    QStringList files = args.mid(m_openConverter ? 1 : 0);
    // A leading "--" is dropped, so a file named like the option can still be opened. For example,
    // {"--", "-conv"} leaves the converter off and opens the file "-conv".
    if (!files.isEmpty() && files.first() == QLatin1String("--"))
        files.removeFirst();
    // Empty arguments are skipped. The others are made absolute against the directory current at
    // start and cleaned, so "../x.wav" given in /home/u/rec becomes /home/u/x.wav.
    for (const QString &file : std::as_const(files)) {
        if (!file.isEmpty())
            m_commandLineFiles << QDir::cleanPath(QDir::current().absoluteFilePath(file));
    }

    // Replaces the whole folder record, so the program folder set above is passed in again rather
    // than kept.
    m_folders = ResolveAppFolders(m_folders.program);
    KeepToolkitSettingsIn(m_folders.storage);
    // Only a per-user storage folder leads to the installation record being written to the common
    // data folder.
    if (m_folders.storageIsPerUser)
        WriteInstallationRecord(m_folders.program, CommonDataFolder());

    setAcceptDrops(true);
    // Last, because the dialogs take the playlist device, the converter and the window as their
    // context, and these must be complete first.
    createDialogs();
}

// Tears down in a fixed order in the body, before any member is destroyed: the documents, then the
// playlist, then its device. This way nothing still plays or records on the engine when it goes.
TFrmMain::~TFrmMain()
{
    // The documents' devices and the playlist's play and record on the engine: they go first.
    for (TFrmAudio *document : documentWindows())
        delete document;
    delete m_frmPlayList;
    // Cleared so nothing that runs later reaches the deleted playlist through this member.
    m_frmPlayList = nullptr;
    m_playListDevice.reset();
}

// The previous desktop is destroyed here. The help, license, update and mixer commands from now on
// go through the given one.
void TFrmMain::setDesktop(std::unique_ptr<Desktop> desktop)
{
    m_desktop = std::move(desktop);
}

namespace {
// A tool bar button of the designed size, or larger where its caption needs more in the
// language and font in use.
class ToolBarButton : public QToolButton
{
public:
    using QToolButton::QToolButton;

    // Never smaller than 75 by 64. For example, with a frame of 1, a 90 by 15 caption and the 42
    // pixel icon, the width is 90+2+4=96 and the height is 42+4+15+2+2=65, giving 96 by 65.
    QSize sizeHint() const override
    {
        const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
        const QSize caption = fontMetrics().size(Qt::TextShowMnemonic, text());
        return QSize(75, 64).expandedTo(QSize(caption.width() + 2 * frame + 4,
                                              iconSize().height() + 4 + caption.height() + 2 * frame + 2));
    }
    // Equal to the size hint, so a narrow window cannot squeeze a button below what its caption
    // needs.
    QSize minimumSizeHint() const override { return sizeHint(); }
};

// A document that needs more room for its captions asks its area for a new arrangement; the
// area passes that on, so that the main window's smallest size follows.
class DocumentNeeds : public QObject
{
public:
    // Parented to the area, so it is deleted with it and needs no owner of its own.
    explicit DocumentNeeds(QMdiArea *area)
        : QObject(area)
        , m_area(area)
    {
        // The sub-windows live on the viewport, so their layout requests arrive there and not at
        // the area itself.
        area->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Makes the area's size hint be asked again up the chain of parents, which lets the main
        // window's minimum size grow.
        if (event->type() == QEvent::LayoutRequest)
            m_area->updateGeometry();
        // Returns false so the viewport still handles the event as usual.
        return false;
    }

private:
    QMdiArea *m_area;
};

// The tab row: the designed height, or that of a tab in the font in use, with or without tabs.
class TabRow : public QTabBar
{
public:
    using QTabBar::QTabBar;

    QSize sizeHint() const override { return QSize(QTabBar::sizeHint().width(), rowHeight()); }
    QSize minimumSizeHint() const override { return QSize(QTabBar::minimumSizeHint().width(), rowHeight()); }

private:
    // Measures a sample tab as the style would draw it, so the row keeps its height whether or not
    // any tabs exist.
    int rowHeight() const
    {
        QStyleOptionTab option;
        option.initFrom(this);
        option.shape = shape();
        // The sample text has both a capital and a descender, so the measured height covers the
        // font's full line.
        option.text = QStringLiteral("Xg");
        const int space = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &option, this);
        const QSize text(fontMetrics().horizontalAdvance(option.text),
                         qMax(fontMetrics().height(), iconSize().height()) + space);
        // At least 25 pixels, the designed height; larger fonts or icons make the row taller.
        return qMax(25, style()->sizeFromContents(QStyle::CT_TabBarTab, &option, text, this).height());
    }
};
} // namespace

// The button's policy is fixed, so the layout always uses its size hint. The 42 pixel icon size
// set here feeds into that hint.
QToolButton *TFrmMain::makeToolButton(const char *name, const QString &caption)
{
    auto *button = Named<ToolBarButton>(PnlTop, name);
    button->setText(caption);
    button->setToolTip(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setIconSize(QSize(42, 42));
    return button;
}

// The item belongs to the main window rather than the menu, so it lives as long as the window
// does.
QAction *TFrmMain::makeItem(QMenu *menu, const char *name, const QString &caption)
{
    auto *item = Named<QAction>(this, name);
    item->setText(caption);
    menu->addAction(item);
    return item;
}

// Added to the window itself, so its key works whenever the window has focus, though the action is
// in no menu.
QAction *TFrmMain::makeAction(const char *name, const QKeySequence &key)
{
    auto *action = Named<QAction>(this, name);
    action->setShortcut(key);
    addAction(action);
    return action;
}

void TFrmMain::buildWindow()
{
    setWindowTitle(QStringLiteral("Pellmore Wavorin"));
    // Only the starting size; the minimum below may still push it larger.
    resize(650, 451);
    // Or more, where the tool bar and the documents need it for their captions.
    KeepMinimumForCaptions(this, QSize(566, 300));
    // The grey background matches the one the document area is given further down.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(216, 216, 216));
    setPalette(palette);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    PnlTop = Named<QWidget>(central, "PnlTop");
    PnlTop->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Not placed in the layout and lowered, so it lies behind the buttons as the tool bar's
    // background picture.
    ImgButtons = Named<QLabel>(PnlTop, "ImgButtons");
    ImgButtons->setScaledContents(true);
    ImgButtons->lower();
    auto *buttons = new QHBoxLayout(PnlTop);
    buttons->setContentsMargins(2, 3, 2, 3);
    buttons->setSpacing(0);
    // The designed height of the tool bar is the least; larger captions make it higher.
    buttons->addStrut(70 - 3 - 3);
    BtnOpen = makeToolButton("BtnOpen", QStringLiteral("Open"));
    BtnSave = makeToolButton("BtnSave", QStringLiteral("Save"));
    BtnStop = makeToolButton("BtnStop", QStringLiteral("Stop"));
    BtnPlay = makeToolButton("BtnPlay", QStringLiteral("Play"));
    BtnPause = makeToolButton("BtnPause", QStringLiteral("Pause"));
    // Starts hidden but is in the row like the others, so showing it later gives it its place
    // without a new layout.
    BtnPause->hide();
    BtnRecord = makeToolButton("BtnRecord", QStringLiteral("Record"));
    BtnRecordNext = makeToolButton("BtnRecordNext", QStringLiteral("Record next"));
    BtnConvert = makeToolButton("BtnConvert", QStringLiteral("Converter"));
    BtnFilePool = makeToolButton("BtnFilePool", QStringLiteral("Name pool"));
    for (QToolButton *b : {BtnOpen, BtnSave, BtnStop, BtnPlay, BtnPause, BtnRecord, BtnRecordNext,
                           BtnConvert, BtnFilePool})
        buttons->addWidget(b);
    // The stretch keeps the buttons packed at the left however wide the window is.
    buttons->addStretch();

    PgcWindows = Named<TabRow>(central, "PgcWindows");
    PgcWindows->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Tabs keep their own width instead of being spread over the row.
    PgcWindows->setExpanding(false);
    PgcWindows->setDrawBase(true);
    // The row sends a context-menu request instead of showing a default menu; the Close entry is
    // built next.
    PgcWindows->setContextMenuPolicy(Qt::CustomContextMenu);
    PopWindows = Named<QMenu>(this, "PopWindows");
    PopClose = Named<QAction>(this, "PopClose");
    PopClose->setText(QStringLiteral("Close"));
    PopWindows->addAction(PopClose);

    MdiArea = Named<QMdiArea>(central, "MdiArea");
    MdiArea->setBackground(QColor(216, 216, 216));
    // Lets the documents' caption needs reach the main window's smallest size.
    new DocumentNeeds(MdiArea);
    layout->addWidget(PnlTop);
    layout->addWidget(PgcWindows);
    // The stretch factor of 1 gives the document area all the height the tool bar and the tab row
    // leave.
    layout->addWidget(MdiArea, 1);
    setCentralWidget(central);

    buildMenus();
    // Runs after the tab row, the document area and the menus exist, since all are in place at
    // this point.
    SetUpDocumentTabs();

    // Every two seconds the pending conversions are brought up to date; it runs from the start,
    // for as long as the window exists.
    TimErase = Named<QTimer>(this, "TimErase");
    TimErase->setInterval(2000);
    connect(TimErase, &QTimer::timeout, this, &TFrmMain::TimEraseTimer);
    TimErase->start();
}

void TFrmMain::buildMenus()
{
    QMenuBar *bar = menuBar();
    MenFile = Named<QMenu>(bar, "MenFile");
    MenFile->setTitle(QStringLiteral("File"));
    MenNew = makeItem(MenFile, "MenNew", QStringLiteral("New"));
    MenOpen = makeItem(MenFile, "MenOpen", QStringLiteral("Open"));
    MenSave = makeItem(MenFile, "MenSave", QStringLiteral("Save"));
    MenSaveAs = makeItem(MenFile, "MenSaveAs", QStringLiteral("Save as..."));
    MenClose = makeItem(MenFile, "MenClose", QStringLiteral("Close"));
    MenCloseAll = makeItem(MenFile, "MenCloseAll", QStringLiteral("Close all"));
    MenFile->addSeparator();
    MenRecent = Named<QMenu>(MenFile, "MenRecent");
    MenRecent->setTitle(QStringLiteral("Recent"));
    MenFile->addMenu(MenRecent);
    // The separator is the first entry of Recent, above Clear and Deactivate, and is kept in a
    // member.
    MenFileLine03 = MenRecent->addSeparator();
    MenFileLine03->setObjectName(QStringLiteral("MenFileLine03"));
    MenClear = makeItem(MenRecent, "MenClear", QStringLiteral("Clear"));
    MenDeactivate = makeItem(MenRecent, "MenDeactivate", QStringLiteral("Deactivate"));
    // Checkable, so the menu item itself carries the on or off state that its handler reads.
    MenDeactivate->setCheckable(true);
    MenFile->addSeparator();
    MenExit = makeItem(MenFile, "MenExit", QStringLiteral("Exit"));
    bar->addMenu(MenFile);

    MenEdit = Named<QMenu>(bar, "MenEdit");
    MenEdit->setTitle(QStringLiteral("Edit"));
    MenPlay = makeItem(MenEdit, "MenPlay", QStringLiteral("Play"));
    MenPause = makeItem(MenEdit, "MenPause", QStringLiteral("Pause"));
    MenStop = makeItem(MenEdit, "MenStop", QStringLiteral("Stop"));
    MenRecord = makeItem(MenEdit, "MenRecord", QStringLiteral("Record"));
    MenEdit->addSeparator();
    MenRecordNext = makeItem(MenEdit, "MenRecordNext", QStringLiteral("Record next"));
    bar->addMenu(MenEdit);

    MenView = Named<QMenu>(bar, "MenView");
    MenView->setTitle(QStringLiteral("View"));
    MenConverter = makeItem(MenView, "MenConverter", QStringLiteral("Converter (MP3/WAV)"));
    MenFilenamepool = makeItem(MenView, "MenFilenamepool", QStringLiteral("Filename pool"));
    MenPlaylist = makeItem(MenView, "MenPlaylist", QStringLiteral("Playlist"));
    MenView->addSeparator();
    MenOptions = makeItem(MenView, "MenOptions", QStringLiteral("Options"));
    MenVolumeSettings = makeItem(MenView, "MenVolumeSettings", QStringLiteral("Volume settings"));
    MenView->addSeparator();
    MenStartPos = makeItem(MenView, "MenStartPos", QStringLiteral("Start position marker"));
    MenStartPos->setCheckable(true);
    MenEndPos = makeItem(MenView, "MenEndPos", QStringLiteral("End position marker"));
    MenEndPos->setCheckable(true);
    bar->addMenu(MenView);

    MenWindow = Named<QMenu>(bar, "MenWindow");
    MenWindow->setTitle(QStringLiteral("&Window"));
    MenTile = makeItem(MenWindow, "MenTile", QStringLiteral("&Tile"));
    MenCascade = makeItem(MenWindow, "MenCascade", QStringLiteral("&Cascade"));
    MenArrageIcons = makeItem(MenWindow, "MenArrageIcons", QStringLiteral("&Arrange icons"));
    MenWindow->addSeparator();
    MenNext = makeItem(MenWindow, "MenNext", QStringLiteral("Next"));
    MenLast = makeItem(MenWindow, "MenLast", QStringLiteral("Last"));
    bar->addMenu(MenWindow);

    MenHelp = Named<QMenu>(bar, "MenHelp");
    MenHelp->setTitle(QStringLiteral("?"));
    MenUsage = makeItem(MenHelp, "MenUsage", QStringLiteral("Help"));
    MenLicense = makeItem(MenHelp, "MenLicense", QStringLiteral("License"));
    MenReadMe = makeItem(MenHelp, "MenReadMe", QStringLiteral("Changes"));
    MenCheckUpdate = makeItem(MenHelp, "MenCheckUpdate", QStringLiteral("Check for update"));
    MenHelp->addSeparator();
    MenInfo = makeItem(MenHelp, "MenInfo", QStringLiteral("Info"));
    bar->addMenu(MenHelp);

    // The keys belong to the window's actions; the menu captions only show them.
    ActNew = makeAction("ActNew", QKeySequence(Qt::CTRL | Qt::Key_N));
    ActOpen = makeAction("ActOpen", QKeySequence(Qt::CTRL | Qt::Key_O));
    ActSave = makeAction("ActSave", QKeySequence(Qt::CTRL | Qt::Key_S));
    ActExit = makeAction("ActExit", QKeySequence(Qt::CTRL | Qt::Key_Q));
    ActPlay = makeAction("ActPlay", QKeySequence(Qt::CTRL | Qt::Key_P));
    ActStop = makeAction("ActStop", QKeySequence(Qt::CTRL | Qt::Key_I));
    ActRecord = makeAction("ActRecord", QKeySequence(Qt::CTRL | Qt::Key_R));
    ActRecordNext = makeAction("ActRecordNext", QKeySequence(Qt::Key_F4));
    ActConverter = makeAction("ActConverter", QKeySequence(Qt::Key_F2));
    ActFilePool = makeAction("ActFilePool", QKeySequence(Qt::Key_F3));
    ActPlaylist = makeAction("ActPlaylist", QKeySequence(Qt::Key_F5));
    ActHelp = makeAction("ActHelp", QKeySequence(Qt::Key_F1));
    // Shift+F1 and Shift+F2 step forward and back through the documents, matching Next and Last in
    // the Window menu.
    ActNext = makeAction("ActNext", QKeySequence(Qt::SHIFT | Qt::Key_F1));
    ActLast = makeAction("ActLast", QKeySequence(Qt::SHIFT | Qt::Key_F2));

    // Connects an action's trigger or a button's click to the same handler. A sender of neither
    // kind is left unconnected without notice.
    auto bind = [this](QObject *sender, void (TFrmMain::*handler)()) {
        if (auto *action = qobject_cast<QAction *>(sender))
            connect(action, &QAction::triggered, this, handler);
        else if (auto *button = qobject_cast<QAbstractButton *>(sender))
            connect(button, &QAbstractButton::clicked, this, handler);
    };
    // Each group connects the menu item, the key and, where there is one, the tool bar button to a
    // single handler, so they all behave alike.
    for (QObject *s : {static_cast<QObject *>(MenNew), static_cast<QObject *>(ActNew)})
        bind(s, &TFrmMain::MenNewClick);
    for (QObject *s : {static_cast<QObject *>(MenOpen), static_cast<QObject *>(ActOpen), static_cast<QObject *>(BtnOpen)})
        bind(s, &TFrmMain::MenOpenClick);
    for (QObject *s : {static_cast<QObject *>(MenSave), static_cast<QObject *>(ActSave), static_cast<QObject *>(BtnSave)})
        bind(s, &TFrmMain::MenSaveClick);
    bind(MenSaveAs, &TFrmMain::MenSaveAsClick);
    bind(MenClose, &TFrmMain::MenCloseClick);
    bind(PopClose, &TFrmMain::PopCloseClick);
    bind(MenCloseAll, &TFrmMain::MenCloseAllClick);
    for (QObject *s : {static_cast<QObject *>(MenExit), static_cast<QObject *>(ActExit)})
        bind(s, &TFrmMain::MenExitClick);
    for (QObject *s : {static_cast<QObject *>(MenPlay), static_cast<QObject *>(ActPlay), static_cast<QObject *>(BtnPlay)})
        bind(s, &TFrmMain::MenPlayClick);
    for (QObject *s : {static_cast<QObject *>(MenPause), static_cast<QObject *>(BtnPause)})
        bind(s, &TFrmMain::MenPauseClick);
    for (QObject *s : {static_cast<QObject *>(MenStop), static_cast<QObject *>(ActStop), static_cast<QObject *>(BtnStop)})
        bind(s, &TFrmMain::MenStopClick);
    for (QObject *s : {static_cast<QObject *>(MenRecord), static_cast<QObject *>(ActRecord)})
        bind(s, &TFrmMain::MenRecordClick);
    // The Record button has a handler of its own, apart from the Record menu item and its key.
    bind(BtnRecord, &TFrmMain::BtnRecordClick);
    for (QObject *s : {static_cast<QObject *>(MenRecordNext), static_cast<QObject *>(ActRecordNext), static_cast<QObject *>(BtnRecordNext)})
        bind(s, &TFrmMain::MenRecordNextClick);
    bind(MenStartPos, &TFrmMain::MenStartPosClick);
    bind(MenEndPos, &TFrmMain::MenEndPosClick);
    for (QObject *s : {static_cast<QObject *>(MenConverter), static_cast<QObject *>(ActConverter), static_cast<QObject *>(BtnConvert)})
        bind(s, &TFrmMain::MenConverterClick);
    for (QObject *s : {static_cast<QObject *>(MenFilenamepool), static_cast<QObject *>(ActFilePool), static_cast<QObject *>(BtnFilePool)})
        bind(s, &TFrmMain::MenFilenamepoolClick);
    for (QObject *s : {static_cast<QObject *>(MenPlaylist), static_cast<QObject *>(ActPlaylist)})
        bind(s, &TFrmMain::MenPlaylistClick);
    bind(MenOptions, &TFrmMain::MenOptionsClick);
    bind(MenVolumeSettings, &TFrmMain::MenVolumeSettingsClick);
    for (QObject *s : {static_cast<QObject *>(MenUsage), static_cast<QObject *>(ActHelp)})
        bind(s, &TFrmMain::MenUsageClick);
    bind(MenLicense, &TFrmMain::MenLicenseClick);
    bind(MenReadMe, &TFrmMain::MenReadMeClick);
    bind(MenCheckUpdate, &TFrmMain::MenCheckUpdateClick);
    bind(MenInfo, &TFrmMain::MenInfoClick);
    bind(MenClear, &TFrmMain::MenClearClick);
    bind(MenDeactivate, &TFrmMain::MenDeactivateClick);

    connect(MenTile, &QAction::triggered, this, [this] { MdiArea->tileSubWindows(); });
    connect(MenCascade, &QAction::triggered, this, [this] { MdiArea->cascadeSubWindows(); });
    // Lines up the minimized documents along the bottom from the left. For example, two of 160
    // pixels width land at x=0 and x=160, each with its lower edge on the viewport's bottom.
    connect(MenArrageIcons, &QAction::triggered, this, [this] {
        // Only the minimized windows are lined up; the others keep their places.
        int x = 0;
        const int bottom = MdiArea->viewport()->height();
        for (QMdiSubWindow *w : MdiArea->subWindowList()) {
            if (w->isMinimized()) {
                w->move(x, bottom - w->height());
                x += w->width();
            }
        }
    });
    // Both senders are actions, so the cast always gives a usable sender here.
    for (QObject *s : {static_cast<QObject *>(MenNext), static_cast<QObject *>(ActNext)})
        connect(qobject_cast<QAction *>(s), &QAction::triggered, this,
                [this] { MdiArea->activateNextSubWindow(); });
    for (QObject *s : {static_cast<QObject *>(MenLast), static_cast<QObject *>(ActLast)})
        connect(qobject_cast<QAction *>(s), &QAction::triggered, this,
                [this] { MdiArea->activatePreviousSubWindow(); });
}

// All dialogs share the window as their context; the order matters because later ones are wired to
// earlier ones.
void TFrmMain::createDialogs()
{
    AppContext &context = *this;
    m_frmAbout = new TFrmAbout(context);
    m_frmOptions = new TFrmOptions(context);
    // Connected as soon as the options window exists, before any dialog that may read its settings
    // is made.
    connectOptionsWindow();
    m_frmConvert = new TFrmConvert(context);
    m_frmFilePool = new TFrmFilePool(context);
    m_frmProgress = new TFrmProgress(context);
    // The converter draws names from the name pool and reports to the progress window, so those
    // two are created first.
    m_frmConvert->setNamePoolSource(*m_frmFilePool);
    m_frmConvert->setConversionStatus(*m_frmProgress);
    m_converter->setWindows(m_frmConvert, m_frmProgress);
    m_frmPlayList = new TFrmPlayList(context, *m_playListDevice);
    m_frmTextInput = new TFrmTextInput(context);
    // Last, once every dialog whose controls the settings are bound to exists.
    bindSettings();
}

// The first-show work runs once and before the base class shows the window; later showings skip
// it.
void TFrmMain::showEvent(QShowEvent *event)
{
    if (!m_firstShowingDone) {
        m_firstShowingDone = true;
        FormFirstShow();
    }
    QMainWindow::showEvent(event);
}

// Does the start-up work that needs the window to be showing: the tool check, loading the
// settings, a first document and the queued start-up steps.
void TFrmMain::FormFirstShow()
{
    if (!FirstMissingToolFile(m_folders.program).isEmpty()) {
        // Marks the run as failed so that closing does not save the settings.
        m_toolCheckFailed = true;
        // The message needs a running event loop; the window closes right after it.
        QTimer::singleShot(0, this, [this] {
            ShowMessageDialog(QLatin1String(kToolsMissing), DialogKind::Error, DialogButton::OK);
            close();
            // Also sent when the check fails, after the message, so anything waiting for the first
            // showing is released either way.
            emit firstShowingFinished();
        });
        return;
    }

    // The settings come first, because the project folder, the theme and the start options below
    // are read from the options window they fill.
    LoadSettings();
    m_projectFolder = m_frmOptions->projectDir();
    // Makes the project and temporary folders ready before any document is opened or recorded.
    CreateFolder(m_projectFolder);
    CreateFolder(m_folders.tempFolder());
    ApplyTheme(m_frmOptions->displayTheme());
    // Besides the texts, this creates the open dialog on its first call, so it has to run before
    // any file can be opened.
    LoadLanguage(QString());
    // The program starts with one new document open.
    MenNewClick();
    // Once the window is up, so that imports and messages have it to show over.
    if (!m_commandLineFiles.isEmpty())
        QTimer::singleShot(0, this, &TFrmMain::openCommandLineFiles);

    // Both ask modally, so they wait until the window is up, one after the other.
    const bool converter = m_frmOptions->launchConverter() || m_openConverter;
    // Queued after the command-line files, so the offer of left recordings and then the converter
    // come once those are opened.
    QTimer::singleShot(0, this, [this, converter] {
        OfferLeftRecordings();
        if (converter)
            showConverterAtStart();
    });
    // Sent at once; the queued steps run only after this.
    emit firstShowingFinished();
}

// Looks in the project folder and the folders of the recent list as it stood at start, and offers
// only when something is found. The :: call goes to the free function of the same name.
void TFrmMain::OfferLeftRecordings()
{
    const QList<LeftRecording> left =
        LeftRecordings::Find(LeftRecordings::SearchFolders(m_projectFolder, m_recentAtStart));
    if (!left.isEmpty())
        ::OfferLeftRecordings(*m_documents, left);
}

// Modal: start-up goes on only after the converter is closed.
void TFrmMain::showConverterAtStart()
{
    m_frmConvert->exec();
}

// Asks each document in turn; the first one that refuses cancels the closing, and the later ones
// are not asked.
void TFrmMain::closeEvent(QCloseEvent *event)
{
    if (m_toolCheckFailed) {
        // Nothing was read, so nothing may be written over the stored settings.
        event->accept();
        return;
    }
    for (TFrmAudio *document : documentWindows()) {
        if (!document->FormCloseQuery()) {
            event->ignore();
            return;
        }
    }
    // A false result leads to the question whether to close while conversions are still running.
    if (!UpdatePendingConversions()) {
        const int answer = ShowMessageDialog(
            LookupText(QStringLiteral("FrmMain.m_aMFilesToConvert"),
                       QStringLiteral("There are still files that are converted to MP3. Close anyway?")),
            DialogKind::Information, DialogButton::OK | DialogButton::Cancel);
        // Any answer other than OK, including dismissing the message, keeps the window open.
        if (answer != DialogAnswer::OK) {
            event->ignore();
            return;
        }
    }
    // The settings are saved before the temporary files are removed.
    SaveSettings();
    DeleteTemporaryFiles();
    event->accept();
}

// Goes through close, so exiting passes the same document and conversion checks as closing the
// window.
void TFrmMain::MenExitClick()
{
    close();
}

// The document handlers: the document commands do the work.
void TFrmMain::MenNewClick() { m_documents->MenNewClick(); }
void TFrmMain::MenSaveClick() { m_documents->MenSaveClick(); }
void TFrmMain::MenPlayClick() { m_documents->MenPlayClick(); }
void TFrmMain::MenPauseClick() { m_documents->MenPauseClick(); }
void TFrmMain::MenStopClick() { m_documents->MenStopClick(); }
void TFrmMain::MenRecordClick() { m_documents->MenRecordClick(); }
void TFrmMain::BtnRecordClick() { m_documents->BtnRecordClick(); }
void TFrmMain::MenRecordNextClick() { m_documents->MenRecordNextClick(); }
void TFrmMain::MenStartPosClick() { m_documents->ShowStartMarkers(MenStartPos->isChecked()); }
void TFrmMain::MenEndPosClick() { m_documents->ShowEndMarkers(MenEndPos->isChecked()); }
void TFrmMain::Play(TFrmAudio *d) { m_documents->Play(d); }
void TFrmMain::Pause(TFrmAudio *d) { m_documents->Pause(d); }
void TFrmMain::Stop(TFrmAudio *d) { m_documents->Stop(d); }
void TFrmMain::Record(TFrmAudio *d) { m_documents->Record(d); }
void TFrmMain::RecordNext(TFrmAudio *d) { m_documents->RecordNext(d); }
bool TFrmMain::SaveDocument(TFrmAudio *d) { return m_documents->SaveDocument(d); }
void TFrmMain::ShowPlayButtonFor(TFrmAudio *d, bool playing) { m_documents->ShowPlayButtonFor(d, playing); }
QString TFrmMain::AutomaticName(const QDateTime &now) const { return m_documents->AutomaticName(now); }

void TFrmMain::MenSaveAsClick() { m_documents->MenSaveAsClick(); }
bool TFrmMain::OpenFile(const QString &path) { return m_documents->OpenFile(path); }

// Cancelling does nothing. Of the selected files only the first is opened, and the dialog allows
// just one.
void TFrmMain::MenOpenClick()
{
    if (OpdAudio->exec() != QDialog::Accepted || OpdAudio->selectedFiles().isEmpty())
        return;
    OpenFile(OpdAudio->selectedFiles().first());
}

// Opened in command-line order; a file that fails to open does not stop the rest.
void TFrmMain::openCommandLineFiles()
{
    for (const QString &file : std::as_const(m_commandLineFiles))
        OpenFile(file);
}

// Accepts the drag when at least one dropped address is a local file; otherwise it is refused.
void TFrmMain::dragEnterEvent(QDragEnterEvent *event)
{
    for (const QUrl &url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            event->acceptProposedAction();
            return;
        }
    }
}

// Only local files are kept; other addresses in the drop are ignored.
void TFrmMain::dropEvent(QDropEvent *event)
{
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    event->acceptProposedAction();
    // The drag ends first: the file manager is not kept waiting while files are imported.
    QTimer::singleShot(0, this, [this, paths] { DropFiles(paths); });
}

// Files the document files do not accept are skipped. Each accepted one is also selected in the
// open dialog, so that dialog next starts at the last one dropped.
void TFrmMain::DropFiles(const QStringList &paths)
{
    for (const QString &path : paths) {
        if (!DocumentFiles::DropAccepted(path))
            continue;
        OpdAudio->selectFile(path);
        OpenFile(path);
    }
}

// Takes the next name from the converter's name pool; the flag is passed on unchanged.
QString TFrmMain::TakePoolName(bool use)
{
    return ::TakePoolName(m_frmFilePool->namePool(), use);
}

bool TFrmMain::UpdatePendingConversions()
{
    return m_pendingConversions->UpdatePendingConversions();
}

// The options window itself serves as the read-only view of the options.
const OptionsView &TFrmMain::options() const
{
    return *m_frmOptions;
}

// The kept texts give the buttons their translated captions.
int TFrmMain::ShowMessageDialog(const QString &text, DialogKind kind, unsigned buttons,
                                const QString &reason)
{
    return MessageDialogs::Show(this, m_presentation->keptTexts(), text, kind, buttons, reason);
}

// Reuses the one input dialog. Cancelling gives no value, while accepting an empty field gives an
// empty string, so callers can tell the two apart.
std::optional<QString> TFrmMain::AskText(const QString &caption, const QString &prompt, const QString &text)
{
    TFrmTextInput *input = m_frmTextInput;
    input->setWindowTitle(caption);
    input->LblValue->setText(prompt);
    input->EdtValue->setText(text);
    if (input->exec() != QDialog::Accepted)
        return std::nullopt;
    return input->EdtValue->text();
}

QString TFrmMain::LookupText(const QString &key, const QString &defaultText)
{
    return m_presentation->LookupText(key, defaultText);
}

KeptTexts TFrmMain::ApplySection(QWidget *window, const QString &section)
{
    return m_presentation->ApplySection(window, section);
}

int TFrmMain::ScaleForScreen(int n) const
{
    return m_presentation->ScaleForScreen(n);
}

// Whether milliseconds are shown follows the current option each time.
QString TFrmMain::TimeLabelText(qint32 milliseconds) const
{
    return ::TimeLabelText(milliseconds, m_frmOptions->useMilliseconds());
}

// The open dialog is made on the first call only; its filters are rebuilt on every call from the
// translated text for audio files.
void TFrmMain::LoadLanguage(const QString &name)
{
    m_presentation->LoadLanguage(name);
    if (!OpdAudio) {
        OpdAudio = Named<QFileDialog>(this, "OpdAudio");
        OpdAudio->setAcceptMode(QFileDialog::AcceptOpen);
        OpdAudio->setFileMode(QFileDialog::ExistingFile);
        // The same dialog on every desktop, which tests can answer too.
        OpdAudio->setOption(QFileDialog::DontUseNativeDialog);
    }
    OpdAudio->setNameFilters(FilterTextToNameFilters(BuildOpenFilter(keptTexts().audioFiles)));
}

// Passes the open documents along so they take the new theme too, not just windows opened later.
void TFrmMain::ApplyTheme(const QString &themeName)
{
    QList<QWidget *> documents;
    for (TFrmAudio *document : documentWindows())
        documents << document;
    m_presentation->ApplyTheme(themeName, documents);
}

// Only removes the files when the option asks for it; otherwise they stay.
void TFrmMain::DeleteTemporaryFiles()
{
    if (m_frmOptions->deleteTempFiles())
        DeleteFilesInFolder(m_folders.tempFolder());
}

// The result is not needed here; the call just keeps the list of pending conversions current.
void TFrmMain::TimEraseTimer()
{
    UpdatePendingConversions();
}

void TFrmMain::MenConverterClick()
{
    m_frmConvert->exec();
}

void TFrmMain::MenFilenamepoolClick()
{
    m_frmFilePool->exec();
}

void TFrmMain::MenPlaylistClick()
{
    m_frmPlayList->exec();
}

// Sized to its current texts first so the centring uses the final size. For example, a window
// centre of (500,400) and a 300 by 200 dialog, whose rect centre is (149,99), puts the dialog at
// (351,301).
void TFrmMain::MenOptionsClick()
{
    // Centred over the main window, at the size its texts need now.
    m_frmOptions->adjustSize();
    m_frmOptions->move(frameGeometry().center() - m_frmOptions->rect().center());
    m_frmOptions->exec();
}

// Starts the mixer program detached with no arguments; the window does not wait for it.
void TFrmMain::MenVolumeSettingsClick()
{
    // A missing mixer is the desktop's business: nothing is said here.
    m_desktop->startDetached(QStringLiteral("pavucontrol"), {});
}

void TFrmMain::MenLicenseClick()
{
    m_desktop->openUrl(QUrl::fromLocalFile(m_folders.licenseFile()));
}

void TFrmMain::MenReadMeClick()
{
    m_desktop->openUrl(QUrl::fromLocalFile(m_folders.changesFile()));
}

void TFrmMain::MenCheckUpdateClick()
{
    m_desktop->openUrl(UpdateCheckAddress());
}

// Opens the help file that goes with the language file in use.
void TFrmMain::MenUsageClick()
{
    m_desktop->openUrl(QUrl::fromLocalFile(HelpFilePath(m_folders.program, currentLanguageFile())));
}

void TFrmMain::MenInfoClick()
{
    m_frmAbout->exec();
}
