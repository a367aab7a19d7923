// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "converter/ui/TFrmConvert.h"

#include "converter/BatchConversion.h"
#include "converter/FileConverter.h"
#include "converter/NamePool.h"
#include "converter/RunProgress.h"
#include "converter/SourceFolder.h"
#include "converter/ui/ConversionStatus.h"
#include "converter/ui/FileListView.h"
#include "converter/ui/NamePoolSource.h"
#include "files/FileTools.h"
#include "files/TypeLists.h"
#include "presentation/ui/AppContext.h"
#include "presentation/ui/CaptionWidth.h"
#include "presentation/ui/Named.h"
#include "storage/AppFolders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {
// The most folders the target-folder box keeps. AddTargetFolder drops the item at index 19 once 20
// are there, before it inserts a new one.
constexpr int kHistory = 20;
// Failed files named in the closing message; the rest are counted.
constexpr int kFailuresListed = 20;

// The add dialog offers every type the converter converts from, all at once and one by one,
// and then any file.
QString addDialogFilter(const QString &audioFiles, const QString &allFiles)
{
    // Builds description|pattern pairs for FilterTextToNameFilters. With types WAV and MP3 the
    // text is "Audio files|*.WAV;*.MP3|WAV|*.WAV|MP3|*.MP3|All files|*|".
    const QStringList types = ConverterSourceTypes();
    QStringList all;
    for (const QString &type : types)
        all << QStringLiteral("*.") + type;
    QString filter = audioFiles + QLatin1Char('|') + all.join(QLatin1Char(';')) + QLatin1Char('|');
    for (const QString &type : types)
        filter += type + QStringLiteral("|*.") + type + QLatin1Char('|');
    return filter + allFiles + QStringLiteral("|*|");
}

// Column indexes of the file list. kPath holds each row's full source path and is hidden; the
// other two columns are what the user sees.
enum Column { kCaption = 0, kPath = 1, kTarget = 2 };
// Why the row's last conversion failed, kept on the row so that it moves with it.
constexpr int kFailureRole = Qt::UserRole + 1;

QString rowFailure(const QTreeWidgetItem *row)
{
    // Gives empty text when the row holds no failure, since the role then has no value.
    return row->data(kCaption, kFailureRole).toString();
}

// A failed row stays in the list drawn in red with a warning sign; its hint tells why.
void setRowFailure(QTreeWidgetItem *row, const QString &reason)
{
    // An empty reason clears the role, the icon and the colours, so the row looks as it did by
    // default. The warning icon comes from the list's style, so a row that is not in a list yet
    // gets none.
    row->setData(kCaption, kFailureRole, reason.isEmpty() ? QVariant() : QVariant(reason));
    const QTreeWidget *list = row->treeWidget();
    row->setIcon(kCaption, reason.isEmpty() || !list
                               ? QIcon()
                               : list->style()->standardIcon(QStyle::SP_MessageBoxWarning));
    // All three columns are coloured, so whichever of them are visible show red.
    for (int column = 0; column < 3; ++column)
        row->setData(column, Qt::ForegroundRole,
                     reason.isEmpty() ? QVariant() : QVariant(QBrush(QColor(170, 0, 0))));
}

// The list's rows as a batch run sees and removes them.
class ListRows : public BatchRows
{
public:
    // Works on the live list without owning it. Row numbers are current positions, so after
    // remove(row) every later row is one lower.
    explicit ListRows(QTreeWidget *list) : m_list(list) {}
    int count() const override { return m_list->topLevelItemCount(); }
    QString source(int row) const override { return m_list->topLevelItem(row)->text(kPath); }
    QString resultName(int row) const override { return m_list->topLevelItem(row)->text(kTarget); }
    // takeTopLevelItem only detaches the item; delete frees it.
    void remove(int row) override { delete m_list->takeTopLevelItem(row); }
    void markFailed(int row, const QString &reason) override
    {
        // topLevelItem gives null for a row out of range, and setRowFailure uses the row without a
        // check, so row must be a current position.
        setRowFailure(m_list->topLevelItem(row), reason);
    }

private:
    QTreeWidget *m_list;
};
} // namespace

// Keeps the list and its controls still while a batch runs through them; the status window,
// a window of its own, stays usable.
class TFrmConvert::ControlsFrozen
{
public:
    // Disables only direct children that are enabled and are not windows, and remembers them.
    // Controls that were disabled before stay disabled when this object goes.
    explicit ControlsFrozen(QWidget *window)
    {
        for (QWidget *child : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (!child->isWindow() && child->isEnabled()) {
                child->setEnabled(false);
                m_frozen << child;
            }
        }
    }
    ~ControlsFrozen()
    {
        for (QWidget *child : m_frozen) {
            // A QPointer turns null for a child deleted meanwhile, and such a child is skipped.
            if (child)
                child->setEnabled(true);
        }
    }

private:
    QList<QPointer<QWidget>> m_frozen;
};

// The main window is the dialog's parent, and the context is held by reference, so the context
// must outlive the dialog.
TFrmConvert::TFrmConvert(AppContext &context)
    : QDialog(context.mainWindow())
    , m_context(context)
{
    setObjectName(QStringLiteral("TFrmConvert"));
    setWindowTitle(QStringLiteral("Pellmore Wavorin - Audio converter"));
    setModal(true);
    resize(700, 500);
    // The designed size is the least; FormResize makes it more where the captions need it.
    setMinimumSize(700, 500);
    // File drops on the window itself, outside the list, are taken by dragEnterEvent and
    // dropEvent.
    setAcceptDrops(true);

    // The three helpers create a named child of the dialog through Named and give it its English
    // caption; applyTexts later replaces captions from the language section.
    auto button = [this](QPushButton *&b, const char *name, const QString &caption) {
        b = Named<QPushButton>(this, name);
        b->setText(caption);
        // No push button becomes the dialog's default by taking focus, so Enter in a field presses
        // none of them.
        b->setAutoDefault(false);
    };
    auto label = [this](QLabel *&l, const char *name, const QString &caption) {
        l = Named<QLabel>(this, name);
        l->setText(caption);
    };
    auto check = [this](QCheckBox *&c, const char *name, const QString &caption) {
        c = Named<QCheckBox>(this, name);
        c->setText(caption);
    };

    // Created first, so it lies under every other control.
    PnlBackground = Named<QFrame>(this, "PnlBackground");
    PnlBackground->setFrameShape(QFrame::StyledPanel);

    // Built before the list, because the list's header icons and row icon size read ImgList.
    buildImgList();
    label(LblFiles, "LblFiles", QStringLiteral("Files"));
    LisFiles = Named<FileListView>(this, "LisFiles");
    LisFiles->setColumnCount(3);
    LisFiles->setHeaderLabels({QStringLiteral("Original name"), QStringLiteral("FilePath"),
                               QStringLiteral("Result name")});
    for (int column = 0; column < 3; ++column)
        LisFiles->headerItem()->setIcon(column, ImgList.value(1));
    // The full path stays on the row but out of sight. SourcePaths, ListRows, RowDetails and the
    // preview hints read it from this column.
    LisFiles->setColumnHidden(kPath, true);
    LisFiles->header()->setSectionResizeMode(QHeaderView::Stretch);
    LisFiles->header()->setSectionsClickable(true);
    LisFiles->setRootIsDecorated(false);
    LisFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LisFiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows use the first available size of picture 0, which buildImgList drew at the screen's
    // scale.
    LisFiles->setIconSize(ImgList.value(0).availableSizes().value(0));
    button(BtnAdd, "BtnAdd", QStringLiteral("Add"));
    button(BtnAddFolder, "BtnAddFolder", QStringLiteral("Add folder"));
    button(BtnRemove, "BtnRemove", QStringLiteral("Remove"));
    button(BtnRemoveAll, "BtnRemoveAll", QStringLiteral("Clear"));
    button(BtnUp, "BtnUp", QStringLiteral("up"));
    button(BtnDown, "BtnDown", QStringLiteral("down"));
    check(ChbDeleteSource, "ChbDeleteSource", QStringLiteral("Delete sources"));
    check(ChbConverter, "ChbConverter", QStringLiteral("Show converter"));
    label(LblTargetFormat, "LblTargetFormat", QStringLiteral("Target format"));
    CbbTargetFormat = Named<QComboBox>(this, "CbbTargetFormat");
    CbbTargetFormat->addItems(TargetFormatItems());
    // Item 0 is "<MP3-WAV>", the same item as TargetNamingInput's default.
    CbbTargetFormat->setCurrentIndex(0);
    check(ChbFilePool, "ChbFilePool", QStringLiteral("Use filename pool"));
    button(BtnFilenamePool, "BtnFilenamePool", QStringLiteral("Show filename pool"));
    label(LblParallel, "LblParallel", QStringLiteral("Parallel conversions"));
    SpnParallel = Named<QSpinBox>(this, "SpnParallel");
    SpnParallel->setRange(1, kMaxParallelConversions);
    SpnParallel->setValue(DefaultParallelConversions());
    button(BtnPreview, "BtnPreview", QStringLiteral("Preview"));
    label(LblFileName, "LblFileName", QStringLiteral("Filename:"));
    EdtFileName = Named<QLineEdit>(this, "EdtFileName");
    label(LblDigits, "LblDigits", QStringLiteral("Digits"));
    EdtDigits = Named<QLineEdit>(this, "EdtDigits");
    // At most two characters, so a counter is padded to at most 99 digits.
    EdtDigits->setMaxLength(2);
    EdtDigits->setText(QStringLiteral("2"));
    label(LblReplace, "LblReplace", QStringLiteral("(%c = counter, %f = folder, %n = filename)"));
    label(LblTargetDir, "LblTargetDir", QStringLiteral("Target folder:"));
    CbbTargetDir = Named<QComboBox>(this, "CbbTargetDir");
    CbbTargetDir->setEditable(true);
    // Only AddTargetFolder keeps the history; typing followed by Enter adds no item.
    CbbTargetDir->setInsertPolicy(QComboBox::NoInsert);
    button(BtnTarget, "BtnTarget", QStringLiteral("Browse"));
    label(LblID3Tags, "LblID3Tags", QStringLiteral("ID3 Tags (MP3/OGG only)"));
    label(LblBitrate, "LblBitrate", QStringLiteral("Bitrate"));
    CbbBitrate = Named<QComboBox>(this, "CbbBitrate");
    CbbBitrate->setEditable(true);
    CbbBitrate->setInsertPolicy(QComboBox::NoInsert);
    CbbBitrate->addItems(BitrateItems());
    // At most four characters. BitrateFromText reads what is typed, and gives 192 when it is not a
    // number.
    CbbBitrate->lineEdit()->setMaxLength(4);
    // Set as the edit text, not as a chosen item, so 192 shows whether or not BitrateItems holds
    // it.
    CbbBitrate->setEditText(QStringLiteral("192"));
    label(LblArtist, "LblArtist", QStringLiteral("Artist"));
    EdtArtist = Named<QLineEdit>(this, "EdtArtist");
    label(LblAlbum, "LblAlbum", QStringLiteral("Album"));
    EdtAlbum = Named<QLineEdit>(this, "EdtAlbum");
    label(LblYear, "LblYear", QStringLiteral("Year"));
    EdtYear = Named<QLineEdit>(this, "EdtYear");
    check(ChkAutoClose, "ChkAutoClose", QStringLiteral("Close after conversion"));
    button(BtnOK, "BtnOK", QStringLiteral("OK"));
    button(BtnConvert, "BtnConvert", QStringLiteral("Convert files"));
    button(BtnExit, "BtnExit", QStringLiteral("Exit"));

    // Both are children of the dialog. The batch drives this same converter, so single conversions
    // and batches share the overwrite question set below.
    m_converter = new FileConverter(m_context.folders().binFolder(), m_context.folders().tempFolder(), this);
    m_batch = new BatchConversion(*m_converter, this);
    connect(m_batch, &BatchConversion::finished, this, &TFrmConvert::batchFinished);
    connect(m_batch, &BatchConversion::runStarted, this, [this](int count) {
        // Each status call is skipped while no status is attached.
        if (m_status)
            m_status->BeginRun(count);
    });
    connect(m_batch, &BatchConversion::fileStarted, this,
            [this](const QString &source, const QString &target, int position) {
                if (m_status)
                    m_status->ShowFile(source, target, position, this);
            });
    connect(m_batch, &BatchConversion::progressChanged, this, [this](const RunProgress &progress) {
        if (m_status)
            m_status->ShowProgress(progress);
    });
    // The converter asks this for each target that already exists. Any answer other than the four
    // listed becomes Cancel.
    m_converter->setOverwriteQuestion([this](const QString &target) {
        switch (askOverwrite(target)) {
        case DialogAnswer::Yes: return OverwriteAnswer::Yes;
        case DialogAnswer::YesToAll: return OverwriteAnswer::YesToAll;
        case DialogAnswer::No: return OverwriteAnswer::No;
        case DialogAnswer::NoToAll: return OverwriteAnswer::NoToAll;
        default: return OverwriteAnswer::Cancel;
        }
    });

    // The add dialog lets the user pick several existing files at once.
    OpdFiles = Named<QFileDialog>(this, "OpdFiles");
    OpdFiles->setFileMode(QFileDialog::ExistingFiles);
    OpdFiles->setAcceptMode(QFileDialog::AcceptOpen);
    // The English default. applyTexts keeps it when the language gives no text for it.
    m_aMAllFiles = QStringLiteral("All files");
    OpdFiles->setNameFilters(FilterTextToNameFilters(addDialogFilter(QStringLiteral("Audio files"), m_aMAllFiles)));

    // OK goes through done(), which asks before closing while a batch runs.
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnExit, &QPushButton::clicked, this, &TFrmConvert::BtnExitClick);
    connect(BtnAdd, &QPushButton::clicked, this, &TFrmConvert::BtnAddClick);
    connect(BtnAddFolder, &QPushButton::clicked, this, &TFrmConvert::BtnAddFolderClick);
    connect(BtnPreview, &QPushButton::clicked, this, &TFrmConvert::BtnPreviewClick);
    connect(BtnRemove, &QPushButton::clicked, this, &TFrmConvert::BtnRemoveClick);
    connect(BtnRemoveAll, &QPushButton::clicked, this, &TFrmConvert::BtnRemoveAllClick);
    connect(BtnUp, &QPushButton::clicked, this, &TFrmConvert::BtnUpClick);
    connect(BtnDown, &QPushButton::clicked, this, &TFrmConvert::BtnDownClick);
    connect(BtnTarget, &QPushButton::clicked, this, &TFrmConvert::BtnTargetClick);
    connect(BtnFilenamePool, &QPushButton::clicked, this, &TFrmConvert::BtnFilenamePoolClick);
    connect(BtnConvert, &QPushButton::clicked, this, &TFrmConvert::BtnConvertClick);
    // Every control that changes result names leads to CbbTargetFormatClick, which names all rows
    // again.
    connect(CbbTargetFormat, &QComboBox::currentIndexChanged, this, &TFrmConvert::CbbTargetFormatClick);
    // Connected to activated as well, so picking the item that is already chosen names the rows
    // again too.
    connect(CbbTargetFormat, &QComboBox::activated, this, &TFrmConvert::CbbTargetFormatClick);
    connect(ChbConverter, &QCheckBox::clicked, this, &TFrmConvert::CbbTargetFormatClick);
    connect(ChbFilePool, &QCheckBox::clicked, this, &TFrmConvert::CbbTargetFormatClick);
    connect(EdtFileName, &QLineEdit::textChanged, this, &TFrmConvert::CbbTargetFormatClick);
    connect(EdtDigits, &QLineEdit::textChanged, this, &TFrmConvert::CbbTargetFormatClick);
    // Runs on every keystroke and on every change made through code. AddTargetFolder's guard stops
    // the echo of its own changes.
    connect(CbbTargetDir, &QComboBox::editTextChanged, this, &TFrmConvert::CbbTargetDirChange);
    connect(LisFiles, &FileListView::mouseDown, this, &TFrmConvert::LisFilesMouseDown);
    connect(LisFiles, &FileListView::doubleClick, this, &TFrmConvert::LisFilesDblClick);
    connect(LisFiles, &FileListView::rowDropped, this, &TFrmConvert::LisFilesDragDrop);
    connect(LisFiles, &FileListView::filesDropped, this, &TFrmConvert::dropUrls);
    // Header clicks sort the rows; LisFilesColumnClick acts only on the name column.
    connect(LisFiles->header(), &QHeaderView::sectionClicked, this, &TFrmConvert::LisFilesColumnClick);
    // Selection changes set the list's hint to a row's details.
    connect(LisFiles->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TFrmConvert::LisFilesSelectItem);
}

TFrmConvert::~TFrmConvert() = default;

void TFrmConvert::buildImgList()
{
    // Two small pictures drawn for the screen's scale on a 16 x 16 grid: a note for files, and
    // a list with a sorting arrow for the column headers.
    const int size = m_context.ScaleForScreen(16);
    // Each picture starts transparent and antialiased, with no outline, so only the brush fills
    // are drawn.
    auto picture = [size](const std::function<void(QPainter &)> &draw) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // The painter is scaled, so the drawings below keep their 16 x 16 coordinates at any pixel
        // size.
        p.scale(size / 16.0, size / 16.0);
        p.setPen(Qt::NoPen);
        draw(p);
        return QIcon(pixmap);
    };
    const QColor ink(40, 70, 140);
    const QIcon note = picture([&](QPainter &p) {
        p.setBrush(ink);
        p.drawEllipse(QRectF(2, 10, 6, 5));
        p.drawEllipse(QRectF(9, 8, 6, 5));
        p.drawRect(QRectF(6.5, 2, 1.5, 10.5));
        p.drawRect(QRectF(13.5, 1, 1.5, 9.5));
        p.drawPolygon(QPolygonF({QPointF(6.5, 2), QPointF(15, 0.5), QPointF(15, 3), QPointF(6.5, 4.5)}));
    });
    const QIcon header = picture([&](QPainter &p) {
        p.setBrush(QColor(90, 90, 90));
        for (int line = 0; line < 4; ++line)
            p.drawRect(QRectF(1, 2 + line * 3.5, 8, 1.6));
        p.setBrush(ink);
        p.drawPolygon(QPolygonF({QPointF(11, 9), QPointF(15, 9), QPointF(13, 14)}));
        p.drawRect(QRectF(12.3, 2, 1.4, 7.5));
    });
    // Index 0 is the note and index 1 the header picture; the constructor reads both by index.
    ImgList = {note, header};
}

void TFrmConvert::showEvent(QShowEvent *event)
{
    // Texts and layout are set before Qt shows the window, so it opens in the language in use and
    // at its final minimum size.
    FormShow();
    QDialog::showEvent(event);
}

void TFrmConvert::applyTexts()
{
    // Kept texts that are missing from the section come back empty. Only the all-files name falls
    // back, to its current value.
    const KeptTexts kept = m_context.ApplySection(this, QStringLiteral("FrmConv"));
    m_aMIvalidDir = kept.value(QStringLiteral("FrmConv.m_aMIvalidDir"));
    m_aMFileExists = kept.value(QStringLiteral("FrmConv.m_aMFileExists"));
    m_aMNoFiles = kept.value(QStringLiteral("FrmConv.m_aMNoFiles"));
    m_aMFailedToConvert = kept.value(QStringLiteral("FrmConv.m_aMFailedToConvert"));
    m_aMAllFiles = kept.value(QStringLiteral("FrmConv.m_aMAllFiles"), m_aMAllFiles);
    m_aMStopRun = kept.value(QStringLiteral("FrmConv.m_aMStopRun"));
    m_aMMoreFailed = kept.value(QStringLiteral("FrmConv.m_aMMoreFailed"));
    // The filter names its entries in the language in use; the chosen entry stays chosen.
    const int chosen = int(OpdFiles->nameFilters().indexOf(OpdFiles->selectedNameFilter()));
    const QStringList filters = FilterTextToNameFilters(addDialogFilter(m_context.keptTexts().audioFiles.isEmpty()
                                                                            ? QStringLiteral("Audio files")
                                                                            : m_context.keptTexts().audioFiles,
                                                                        m_aMAllFiles));
    // The filters are set only when their texts changed. applyTexts runs before each conversion,
    // and this way those calls leave the dialog's state alone.
    if (filters != OpdFiles->nameFilters()) {
        OpdFiles->setNameFilters(filters);
        // A chosen index of -1, when no entry was selected, picks the first entry.
        OpdFiles->selectNameFilter(filters.value(std::max(0, chosen)));
    }
}

void TFrmConvert::FormShow()
{
    applyTexts();
    for (QComboBox *box : {CbbBitrate, CbbTargetDir}) {
        // Shows each editable box from its start, with no selection over the text.
        box->lineEdit()->deselect();
        box->lineEdit()->setCursorPosition(0);
    }
    FormResize();
}

// The base class handles the resize first; FormResize then places every control for the new size.
void TFrmConvert::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void TFrmConvert::FormResize()
{
    // Lays the window out by hand from the bottom up: the bottom row, the tags, the target folder
    // and the pattern, and then the list and the options fill what is left. neededWidth gathers
    // the width each row needs, and the end turns it into the window's minimum size.
    auto s = [this](int n) { return m_context.ScaleForScreen(n); };
    // Designed widths and places are the least; a caption that needs more in the language and
    // font in use moves what follows it, and the window's smallest size grows to hold it all.
    auto fit = [](QWidget *c, int designed) { return AtLeastCaption(c, designed); };
    const int w = width();
    const int h = height();
    const int middle = w / 2;
    // Buttons are 25 pixels high at scale 1, or taller when the style needs it.
    const int buttonHeight = qMax(s(25), BtnExit->sizeHint().height());
    const int labelHeight = LblFiles->sizeHint().height();
    const int editHeight = EdtFileName->sizeHint().height();
    const int comboHeight = CbbTargetDir->sizeHint().height();
    int neededWidth = 0;
    auto labelAt = [&](QLabel *l, int x, int bottom, int right = -1) {
        // With right given, the label spans up to right, and its need adds the margin w - right.
        // Otherwise the label takes its own width plus 8 pixels of margin.
        const int width = right < 0 ? l->sizeHint().width() : right - x;
        l->setGeometry(x, bottom - labelHeight, width, labelHeight);
        neededWidth = qMax(neededWidth, x + l->sizeHint().width() + (right < 0 ? s(8) : w - right));
    };
    auto placeBottom = [](QWidget *c, int x, int bottom, int width, int height) {
        c->setGeometry(x, bottom - height, width, height);
    };
    // A label with its field at their designed places, or the field further right when the
    // label needs the room; returns the field's right edge.
    auto labelled = [&](QLabel *l, int labelX, int labelBottom, QWidget *field, int fieldX, int fieldBottom,
                        int fieldWidth, int fieldHeight) {
        labelAt(l, labelX, labelBottom);
        // Example at scale 1: a label at 8 whose caption is 60 wide moves a field designed at 56
        // to 8 + 60 + 4 = 72.
        const int x = qMax(fieldX, labelX + l->sizeHint().width() + s(4));
        placeBottom(field, x, fieldBottom, fieldWidth, fieldHeight);
        return x + fieldWidth;
    };

    // Bottom row.
    const int buttonTop = h - s(3) - buttonHeight;
    const int exitWidth = fit(BtnExit, s(75));
    const int convertWidth = fit(BtnConvert, s(100));
    const int okWidth = fit(BtnOK, s(100));
    BtnExit->setGeometry(w - s(3) - exitWidth, buttonTop, exitWidth, buttonHeight);
    BtnConvert->setGeometry(middle + s(3), buttonTop, convertWidth, buttonHeight);
    BtnOK->setGeometry(middle - s(3) - okWidth, buttonTop, okWidth, buttonHeight);
    // The check box is never wider than the room left before the OK button.
    ChkAutoClose->setGeometry(s(8), buttonTop, qMin(ChkAutoClose->sizeHint().width(), BtnOK->x() - s(16)),
                              ChkAutoClose->sizeHint().height());
    // OK and Convert sit on either side of the middle, so each half must hold its own side; the
    // width needed is twice the larger half.
    neededWidth = std::max({neededWidth, 2 * (s(8) + ChkAutoClose->sizeHint().width() + s(8) + okWidth + s(3)),
                        2 * (s(3) + convertWidth + s(6) + exitWidth + s(3))});
    // The panel spans the whole width above the bottom row.
    PnlBackground->setGeometry(0, 0, w, buttonTop - s(3));

    // Tags: each label beside its field, both lined up above the bottom row.
    const int fieldBottom = buttonTop - s(7);
    // Labels sit 3 pixels higher than their fields' bottoms.
    const int tagLabelBottom = buttonTop - s(10);
    int right = labelled(LblBitrate, s(8), tagLabelBottom, CbbBitrate, s(56), fieldBottom, s(64), comboHeight);
    // Each next label goes to its designed place, or 10 pixels (14 before Album) after the field
    // before it, whichever is further right.
    right = labelled(LblArtist, qMax(s(130), right + s(10)), tagLabelBottom, EdtArtist, s(176), fieldBottom,
                     s(150), editHeight);
    right = labelled(LblAlbum, qMax(s(340), right + s(14)), tagLabelBottom, EdtAlbum, s(386), fieldBottom,
                     s(150), editHeight);
    right = labelled(LblYear, qMax(s(546), right + s(10)), tagLabelBottom, EdtYear, s(590), fieldBottom, s(56),
                     editHeight);
    neededWidth = qMax(neededWidth, right + s(8));
    // The ID3 caption stands just above the bitrate box and may span up to the window's right
    // edge.
    labelAt(LblID3Tags, s(8), CbbBitrate->y() - s(2), w - s(1));

    // Target folder.
    const int id3Top = LblID3Tags->y();
    labelAt(LblTargetDir, s(8), id3Top - s(15));
    const int targetWidth = fit(BtnTarget, s(75));
    placeBottom(BtnTarget, w - s(6) - targetWidth, id3Top - s(7), targetWidth, buttonHeight);
    // The box starts at 100, or further right when the target-folder caption is wider.
    const int dirLeft = qMax(s(100), s(8) + LblTargetDir->sizeHint().width() + s(6));
    // The box fills up to the Browse button, and its width never goes negative on a narrow window.
    placeBottom(CbbTargetDir, dirLeft, id3Top - s(7), qMax(0, BtnTarget->x() - s(6) - dirLeft), comboHeight);
    // At least 100 pixels are kept for the box itself.
    neededWidth = qMax(neededWidth, dirLeft + s(100) + s(6) + targetWidth + s(6));

    // Pattern.
    labelAt(LblReplace, s(8), CbbTargetDir->y() - s(6));
    const int replaceTop = LblReplace->y();
    right = labelled(LblFileName, s(8), replaceTop - s(9), EdtFileName, s(70), replaceTop - s(6), s(250),
                     editHeight);
    right = labelled(LblDigits, qMax(s(330), right + s(10)), replaceTop - s(9), EdtDigits, s(380),
                     replaceTop - s(6), s(30), editHeight);
    neededWidth = qMax(neededWidth, right + s(8));

    // The options on the left, as wide as their widest caption, and the list beside them.
    int column = s(180);
    for (QWidget *c : std::initializer_list<QWidget *>{LblTargetFormat, ChbDeleteSource, ChbConverter,
                                                       ChbFilePool, LblParallel, BtnFilenamePool, BtnPreview})
        column = qMax(column, fit(c, 0));
    const int listBottom = EdtFileName->y() - s(3);
    // The list and its buttons start one margin right of the options column.
    const int left = s(8) + column + s(8);
    labelAt(LblFiles, left, s(8) + labelHeight, w - s(1));
    // The button row starts 26 pixels down, or lower when the caption above it needs the room.
    const int rowTop = qMax(s(26), s(8) + labelHeight + s(3));
    int x = left;
    for (QPushButton *b : {BtnAdd, BtnAddFolder, BtnRemove, BtnRemoveAll}) {
        const int width = fit(b, s(75));
        b->setGeometry(x, rowTop, width, buttonHeight);
        x += width + s(4);
    }
    const int downWidth = fit(BtnDown, s(60));
    const int upWidth = fit(BtnUp, s(60));
    BtnDown->setGeometry(w - s(3) - downWidth, rowTop, downWidth, buttonHeight);
    BtnUp->setGeometry(BtnDown->x() - s(3) - upWidth, rowTop, upWidth, buttonHeight);
    // The four add buttons and up/down must all fit in one row.
    neededWidth = qMax(neededWidth, x + s(6) + upWidth + s(3) + downWidth + s(3));
    const int listTop = rowTop + buttonHeight + s(6);
    // The list fills from below the buttons to just above the pattern field, and its size never
    // goes negative.
    LisFiles->setGeometry(left, listTop, qMax(0, w - s(6) - left), qMax(0, listBottom - listTop));

    labelAt(LblTargetFormat, s(8), s(8) + labelHeight);
    CbbTargetFormat->setGeometry(s(8), rowTop, column, comboHeight);
    // Below the format box, the check boxes stack downwards, each 6 pixels below the last; y keeps
    // the column's running height.
    int y = rowTop + comboHeight + s(10);
    for (QCheckBox *box : {ChbDeleteSource, ChbConverter, ChbFilePool}) {
        box->setGeometry(s(8), y, column, box->sizeHint().height());
        y += box->sizeHint().height() + s(6);
    }
    // Parallel conversions: the label on its own line, as its text is long in some languages.
    y += s(4);
    LblParallel->setGeometry(s(8), y, column, labelHeight);
    y += labelHeight + s(2);
    SpnParallel->setGeometry(s(8), y, s(64), SpnParallel->sizeHint().height());
    y += SpnParallel->sizeHint().height() + s(6);
    // The pool and preview buttons line up with the list's bottom, the preview button just above
    // the pool button.
    placeBottom(BtnFilenamePool, s(8), listBottom, column, buttonHeight);
    placeBottom(BtnPreview, s(8), BtnFilenamePool->y() - s(4), column, buttonHeight);

    // Below the list and the options, everything keeps its distance from the bottom edge.
    const int belowList = h - listBottom;
    // The height below the list stays as it is. To it comes the taller of two: the options column
    // with its two buttons, or the list's top with 40 pixels of rows.
    const int neededHeight = belowList + qMax(y + 2 * buttonHeight + s(4), listTop + s(40));
    // The window never becomes smaller than 700 by 500.
    const QSize needed = QSize(700, 500).expandedTo(QSize(neededWidth, neededHeight));
    // Only a changed size is set, so a layout pass that finds the same need leaves the minimum
    // alone.
    if (minimumSize() != needed)
        setMinimumSize(needed);
}

void TFrmConvert::AddSourceFile(const QString &path)
{
    auto *row = new QTreeWidgetItem(LisFiles);
    // The visible name is the file name alone; the folder lives only in the hidden path column.
    const QString caption = FileNameOf(path);
    row->setText(kCaption, caption);
    row->setText(kPath, path);
    // A first result name from the source's own name and the chosen format. Callers then run
    // CbbTargetFormatClick, which applies the pattern and the pool.
    row->setText(kTarget, PathWithoutExtension(caption)
                              + TargetExtension(CbbTargetFormat->currentText(), caption));
}

void TFrmConvert::SwapListItems(int a, int b)
{
    // Exchanges the rows' contents, not the items, so both items keep their places and their
    // selection. Callers move the selection themselves.
    QTreeWidgetItem *first = LisFiles->topLevelItem(a);
    QTreeWidgetItem *second = LisFiles->topLevelItem(b);
    // A row out of range, or a row exchanged with itself, changes nothing.
    if (!first || !second || first == second)
        return;
    for (int column = 0; column < 3; ++column) {
        const QString text = first->text(column);
        first->setText(column, second->text(column));
        second->setText(column, text);
    }
    const QIcon icon = first->icon(kCaption);
    first->setIcon(kCaption, second->icon(kCaption));
    second->setIcon(kCaption, icon);
    const QString failure = rowFailure(first);
    // setRowFailure then gives each row the role, icon and colours of the failure it now holds.
    setRowFailure(first, rowFailure(second));
    setRowFailure(second, failure);
}

TargetNamingInput TFrmConvert::CurrentNaming() const
{
    TargetNamingInput naming;
    // The format item is the box's current text, so a translated or edited entry goes into the
    // naming as shown.
    naming.formatItem = CbbTargetFormat->currentText();
    naming.pattern = EdtFileName->text();
    // A digits field that is not a number counts as 2.
    naming.digits = DigitsFromText(EdtDigits->text());
    naming.usePool = ChbFilePool->isChecked();
    return naming;
}

QStringList TFrmConvert::SourcePaths() const
{
    QStringList paths;
    for (int row = 0; row < LisFiles->topLevelItemCount(); ++row)
        paths << LisFiles->topLevelItem(row)->text(kPath);
    return paths;
}

QStringList TFrmConvert::TargetNames() const
{
    QStringList names;
    for (int row = 0; row < LisFiles->topLevelItemCount(); ++row)
        names << LisFiles->topLevelItem(row)->text(kTarget);
    return names;
}

void TFrmConvert::CbbTargetFormatClick()
{
    // The leading :: calls the free function TargetNames, not this class's member of the same
    // name.
    const QStringList names = ::TargetNames(SourcePaths(), CurrentNaming(), namePool());
    for (int row = 0; row < names.size(); ++row)
        LisFiles->topLevelItem(row)->setText(kTarget, names.at(row));
}

void TFrmConvert::BtnAddClick()
{
    // exec blocks until the dialog closes; a cancel adds nothing.
    if (OpdFiles->exec() != QDialog::Accepted)
        return;
    for (const QString &path : OpdFiles->selectedFiles())
        AddSourceFile(path);
    // All rows are named again, so the new rows get counters and pool lines after the existing
    // rows.
    CbbTargetFormatClick();
}

void TFrmConvert::DropFiles(const QStringList &paths)
{
    for (const QString &path : paths) {
        // A folder adds every convertible file under it. A file needs an extension, upper-cased,
        // that is found in ConverterTypeList.
        if (QFileInfo(path).isDir()) {
            AddSourceFolder(path);
        } else {
            const QString extension = ExtensionOf(path).toUpper();
            if (!extension.isEmpty() && ConverterTypeList.contains(extension))
                AddSourceFile(path);
        }
        // All rows are named again after each dropped path.
        CbbTargetFormatClick();
    }
}

int TFrmConvert::AddSourceFolder(const QString &folder)
{
    // Takes at most SourceFilesIn's default of 100000 files, in its own order of files first, then
    // subfolders.
    const QStringList files = SourceFilesIn(folder);
    // One update of the list for a folder of hundreds of files.
    LisFiles->setUpdatesEnabled(false);
    for (const QString &path : files)
        AddSourceFile(path);
    LisFiles->setUpdatesEnabled(true);
    return int(files.size());
}

void TFrmConvert::BtnAddFolderClick()
{
    const QString folder = QFileDialog::getExistingDirectory(this, QString(), QString(), QFileDialog::ShowDirsOnly);
    // Empty when the folder dialog is cancelled.
    if (folder.isEmpty())
        return;
    AddSourceFolder(folder);
    CbbTargetFormatClick();
}

BatchSettings TFrmConvert::currentSettings() const
{
    BatchSettings settings;
    settings.targetFolder = CbbTargetDir->currentText();
    // Only whether a pattern is there; the pattern itself already went into each row's result
    // name.
    settings.patternSet = !EdtFileName->text().isEmpty();
    settings.usePool = ChbFilePool->isChecked();
    settings.artist = EdtArtist->text();
    settings.year = EdtYear->text();
    settings.album = EdtAlbum->text();
    // A bitrate that is not a number becomes 192.
    settings.bitrate = BitrateFromText(CbbBitrate->currentText());
    settings.show = ChbConverter->isChecked();
    settings.deleteSources = ChbDeleteSource->isChecked();
    // The same count ParallelConversions reports, taken from the spin box.
    settings.parallel = ParallelConversions();
    return settings;
}

int TFrmConvert::ParallelConversions() const
{
    return ::ParallelConversions(SpnParallel->value());
}

QList<QPair<QString, QString>> TFrmConvert::PreviewTargets() const
{
    QList<QPair<QString, QString>> preview;
    // One pair for each planned target: the target, and the reason a run would refuse it, which is
    // empty when it would not.
    for (const PlannedTarget &planned :
         BatchConversion::PlanTargets(SourcePaths(), TargetNames(), currentSettings(), namePool()))
        preview << qMakePair(planned.target, planned.refusal);
    return preview;
}

void TFrmConvert::BtnPreviewClick()
{
    // Built once and kept for later previews; later calls only refill it.
    if (!DlgPreview) {
        DlgPreview = new QDialog(this);
        DlgPreview->setObjectName(QStringLiteral("DlgPreview"));
        LisPreview = Named<QTreeWidget>(DlgPreview, "LisPreview");
        LisPreview->setColumnCount(2);
        LisPreview->setRootIsDecorated(false);
        LisPreview->header()->setSectionResizeMode(QHeaderView::Interactive);
        // Columns are sized by hand below, so the last one does not stretch to fill the width.
        LisPreview->header()->setStretchLastSection(false);
        auto *close = Named<QPushButton>(DlgPreview, "BtnOK");
        close->setText(BtnOK->text());
        connect(close, &QPushButton::clicked, DlgPreview, &QDialog::accept);
        auto *layout = new QVBoxLayout(DlgPreview);
        layout->addWidget(LisPreview);
        layout->addWidget(close, 0, Qt::AlignHCenter);
        DlgPreview->resize(m_context.ScaleForScreen(760), m_context.ScaleForScreen(420));
    }
    // The & that marks the button's mnemonic is removed.
    DlgPreview->setWindowTitle(BtnPreview->text().remove(QLatin1Char('&')));
    // The preview shows in the window's font, as the list it previews.
    for (QWidget *w : DlgPreview->findChildren<QWidget *>())
        w->setFont(LisFiles->font());
    // The headers follow the file list's, in whatever language it shows.
    LisPreview->setHeaderLabels({LisFiles->headerItem()->text(kCaption), LisFiles->headerItem()->text(kTarget)});
    // Rows of an earlier preview are cleared.
    LisPreview->clear();
    const QList<QPair<QString, QString>> targets = PreviewTargets();
    for (int row = 0; row < targets.size(); ++row) {
        auto *item = new QTreeWidgetItem(LisPreview);
        // Row k of the preview takes its name and its path hint from row k of the list.
        item->setText(0, LisFiles->topLevelItem(row)->text(kCaption));
        item->setToolTip(0, LisFiles->topLevelItem(row)->text(kPath));
        const auto &[target, refusal] = targets.at(row);
        // A target the run would refuse is shown with the reason, as a failed row is.
        item->setText(1, refusal.isEmpty() ? target : target + QStringLiteral("  (") + refusal + QLatin1Char(')'));
        if (!refusal.isEmpty())
            setRowFailure(item, refusal);
        // The hint repeats the whole text, refusal included, for targets too long for the column.
        item->setToolTip(1, item->text(1));
    }
    // Whole paths, scrolled sideways when they are long, never cut short in the middle.
    LisPreview->resizeColumnToContents(0);
    LisPreview->resizeColumnToContents(1);
    // As wide as the paths need, within the screen.
    const int wanted = LisPreview->columnWidth(0) + LisPreview->columnWidth(1) + m_context.ScaleForScreen(60);
    const QScreen *screen = DlgPreview->screen();
    // At most nine tenths of the screen's free width; without a screen, the wanted width alone.
    const int most = screen ? screen->availableGeometry().width() * 9 / 10 : wanted;
    // Grows only. At 760 wide on a 1920 screen, 1728 is allowed: 1500 wanted gives 1500, 2000
    // wanted gives 1728, and 500 wanted stays 760.
    DlgPreview->resize(qBound(DlgPreview->width(), wanted, qMax(DlgPreview->width(), most)), DlgPreview->height());
    // Shown without blocking, so the main dialog stays in use, and raised when it was already
    // open.
    DlgPreview->show();
    DlgPreview->raise();
}

void TFrmConvert::dropUrls(const QList<QUrl> &urls)
{
    QStringList paths;
    for (const QUrl &url : urls) {
        // Only local files count; other URLs are left out without a message.
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    DropFiles(paths);
}

void TFrmConvert::dragEnterEvent(QDragEnterEvent *event)
{
    // Drops on the window outside the list accept files only; row drags belong to the list.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TFrmConvert::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    dropUrls(event->mimeData()->urls());
}

void TFrmConvert::BtnRemoveClick()
{
    int row = 0;
    // The row index grows only past a kept row, because taking a row moves every later row up.
    while (row < LisFiles->topLevelItemCount()) {
        if (LisFiles->topLevelItem(row)->isSelected())
            delete LisFiles->takeTopLevelItem(row);
        else
            ++row;
    }
    // Names are given again, so counters and pool lines close the gap.
    CbbTargetFormatClick();
}

void TFrmConvert::BtnRemoveAllClick()
{
    LisFiles->clear();
}

void TFrmConvert::BtnUpClick()
{
    // Works top-down, from row 1, since row 0 cannot go higher. With rows 2 and 3 selected, row 2
    // goes to 1, then row 3 goes to the now free row 2, and the block rises by one.
    for (int row = 1; row < LisFiles->topLevelItemCount(); ++row) {
        if (!LisFiles->topLevelItem(row)->isSelected())
            continue;
        SwapListItems(row, row - 1);
        LisFiles->topLevelItem(row)->setSelected(false);
        LisFiles->topLevelItem(row - 1)->setSelected(true);
        LisFiles->scrollToItem(LisFiles->topLevelItem(row - 1));
    }
    CbbTargetFormatClick();
}

void TFrmConvert::BtnDownClick()
{
    // The bottom-up mirror of BtnUpClick, starting from the second-to-last row, since the last row
    // cannot go lower.
    for (int row = LisFiles->topLevelItemCount() - 2; row >= 0; --row) {
        if (!LisFiles->topLevelItem(row)->isSelected())
            continue;
        SwapListItems(row, row + 1);
        LisFiles->topLevelItem(row)->setSelected(false);
        LisFiles->topLevelItem(row + 1)->setSelected(true);
        LisFiles->scrollToItem(LisFiles->topLevelItem(row + 1));
    }
    CbbTargetFormatClick();
}

int TFrmConvert::firstSelectedRow() const
{
    for (int row = 0; row < LisFiles->topLevelItemCount(); ++row) {
        if (LisFiles->topLevelItem(row)->isSelected())
            return row;
    }
    // -1 when no row is selected.
    return -1;
}

void TFrmConvert::LisFilesMouseDown(Qt::MouseButton button, const QPoint &position)
{
    Q_UNUSED(position);
    // Any press disarms a drag left over from before.
    DragIndex = -1;
    // The press the list sends right after a double click is swallowed once, so it arms no drag.
    if (JustDoubleClicked) {
        JustDoubleClicked = false;
        return;
    }
    const int selected = firstSelectedRow();
    if (button == Qt::LeftButton && selected >= 0) {
        // A left press on a list with a selection arms a drag of the first selected row, which
        // starts after 10 pixels of movement. With several rows selected, only that first row is
        // exchanged.
        DragIndex = selected;
        LisFiles->BeginDrag(10);
    }
}

void TFrmConvert::LisFilesDragDrop(const QPoint &position)
{
    // The row under the drop point; null below the last row.
    QTreeWidgetItem *target = LisFiles->itemAt(position);
    // A drag that did not start from a row of this list has nothing to exchange.
    if (!target || DragIndex < 0 || DragIndex >= LisFiles->topLevelItemCount())
        return;
    // Dropped on its own row, the swap changes nothing.
    SwapListItems(DragIndex, LisFiles->indexOfTopLevelItem(target));
    LisFiles->clearSelection();
    // The selection follows the drop point, where the dragged row's contents now are.
    target->setSelected(true);
    CbbTargetFormatClick();
}

void TFrmConvert::LisFilesColumnClick(int column)
{
    // Only the name column sorts.
    if (column != kCaption)
        return;
    QList<QTreeWidgetItem *> rows;
    // Remembered before the rows are taken out, to be selected again once they are back.
    QList<QTreeWidgetItem *> selected = LisFiles->selectedItems();
    while (LisFiles->topLevelItemCount() > 0)
        rows << LisFiles->takeTopLevelItem(0);
    // Read now and flipped at the end, so clicks alternate between ascending and descending.
    const bool ascending = SortAscendingNext;
    // Byte order of the names: capitals before small letters, no locale.
    std::stable_sort(rows.begin(), rows.end(), [ascending](QTreeWidgetItem *a, QTreeWidgetItem *b) {
        // The stable sort keeps rows with equal names in their present order.
        const QByteArray x = a->text(kCaption).toUtf8();
        const QByteArray y = b->text(kCaption).toUtf8();
        return ascending ? x < y : y < x;
    });
    LisFiles->addTopLevelItems(rows);
    for (QTreeWidgetItem *row : selected)
        row->setSelected(true);
    SortAscendingNext = !SortAscendingNext;
    // Row order changed, so counters and pool lines are given again.
    CbbTargetFormatClick();
}

QString TFrmConvert::RowDetails(int row) const
{
    const QTreeWidgetItem *item = LisFiles->topLevelItem(row);
    if (!item)
        return QString();
    const QString path = item->text(kPath);
    QString folder = FolderOf(path);
    // Drops the separator the folder ends with, but keeps a root "/" whole.
    if (folder.size() > 1)
        folder.chop(1);
    // A file that cannot be opened has size -1, which shows as 0 KB.
    const qint64 size = FileSizeOf(path);
    // Name, folder, extension, date and size in whole KB, rounded down: 1536 bytes show as 1 KB.
    QStringList lines = {item->text(kCaption), folder, ExtensionOf(item->text(kCaption)),
                         FileDateText(path), QString::number(size / 1024) + QStringLiteral(" KB")};
    // A row that failed says why below its details.
    const QString failure = rowFailure(item);
    if (!failure.isEmpty())
        lines << failure;
    return lines.join(QLatin1Char('\n'));
}

QString TFrmConvert::RowFailure(int row) const
{
    const QTreeWidgetItem *item = LisFiles->topLevelItem(row);
    return item ? rowFailure(item) : QString();
}

void TFrmConvert::LisFilesSelectItem(const QItemSelection &selected, const QItemSelection &deselected)
{
    // The hint describes the row whose selection changed last: a newly selected one if any.
    const QModelIndexList rows = selected.isEmpty() ? deselected.indexes() : selected.indexes();
    // A change with no indexes on either side leaves the hint as it was.
    if (rows.isEmpty())
        return;
    // One hint serves the whole list, set to the details of the last index in the changed range.
    LisFiles->setToolTip(RowDetails(rows.last().row()));
}

void TFrmConvert::LisFilesDblClick()
{
    const int row = firstSelectedRow();
    // Opens the file with the desktop's program for its type.
    if (row >= 0)
        QDesktopServices::openUrl(QUrl::fromLocalFile(LisFiles->topLevelItem(row)->text(kPath)));
    // Set even without a selected row, so the press that follows the double click is swallowed.
    JustDoubleClicked = true;
}

void TFrmConvert::BtnTargetClick()
{
    const QString current = CbbTargetDir->currentText();
    const QString chosen = QFileDialog::getExistingDirectory(
        this, QString(), FolderExists(current) ? current : QString(), QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty())
        return;
    // Stored with a trailing slash, shown in the box and put first in the history.
    const QString path = WithTrailingSlash(chosen);
    CbbTargetDir->setEditText(path);
    AddTargetFolder(path, true);
}

void TFrmConvert::CbbTargetDirChange(const QString &text)
{
    // Every edit reaches the history. A typed path that exists moves to the top, and one that does
    // not is taken out of the items.
    AddTargetFolder(text, true);
}

void TFrmConvert::AddTargetFolder(const QString &path, bool top)
{
    // Changing the items must not change what the user is typing (nor the completion the box
    // offers), and must not come back here.
    if (m_updatingHistory)
        return;
    // removeItem, insertItem and setEditText emit editTextChanged, which comes back through
    // CbbTargetDirChange; the flag makes those calls return at once.
    m_updatingHistory = true;
    QLineEdit *edit = CbbTargetDir->lineEdit();
    const QString text = CbbTargetDir->currentText();
    // Cursor and selection are remembered so they can be put back if the item changes move them.
    const int cursor = edit->cursorPosition();
    const int selectionStart = edit->selectionStart();
    const int selectionLength = edit->selectedText().size();
    const int found = CbbTargetDir->findText(path, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // An equal entry is removed first, so a folder never shows twice; a path that no longer exists
    // stays removed.
    if (found >= 0)
        CbbTargetDir->removeItem(found);
    const bool exists = FolderExists(path);
    if (exists) {
        // With 20 items, the last one, index 19, makes room.
        if (CbbTargetDir->count() >= kHistory)
            CbbTargetDir->removeItem(kHistory - 1);
        if (top)
            CbbTargetDir->insertItem(0, path);
        else
            CbbTargetDir->addItem(path);
        // With top set, the path that was already there comes back at index 0 and becomes current.
        if (found >= 0)
            CbbTargetDir->setCurrentIndex(0);
    }
    // Otherwise, taking out an item may have changed the edit text, so the typed text is put back.
    if (!(exists && found >= 0) && CbbTargetDir->currentText() != text)
        CbbTargetDir->setEditText(text);
    // Only when the text is still the typed one, and the cursor or selection start moved.
    if (CbbTargetDir->currentText() == text
        && (edit->cursorPosition() != cursor || edit->selectionStart() != selectionStart)) {
        // A selection is restored as it was; without one, only the cursor is restored.
        if (selectionLength > 0)
            edit->setSelection(selectionStart, selectionLength);
        else
            edit->setCursorPosition(cursor);
    }
    m_updatingHistory = false;
}

NamePool *TFrmConvert::namePool() const
{
    // Null while no pool source is attached; TargetNames then names rows without a pool.
    return m_pool ? m_pool->namePool() : nullptr;
}

void TFrmConvert::BtnFilenamePoolClick()
{
    // Names are given again only when the pool was edited and closed with OK.
    if (m_pool && m_pool->EditPool())
        CbbTargetFormatClick();
}

void TFrmConvert::BtnExitClick()
{
    // Read before accept, which goes through done. When the flag is not set, the program ends
    // here; otherwise done ends it.
    const bool endsAnyway = m_context.openConverterFlag();
    accept();
    if (!endsAnyway)
        m_context.exitProgram();
}

int TFrmConvert::askOverwrite(const QString &target)
{
    QString question = m_aMFileExists;
    // %s in the message becomes the target. The answer is the dialog's, and the constructor maps
    // it to an OverwriteAnswer.
    question.replace(QLatin1String("%s"), target);
    return m_context.ShowMessageDialog(question, DialogKind::Confirmation,
                                       DialogButton::Yes | DialogButton::No | DialogButton::YesToAll
                                           | DialogButton::NoToAll | DialogButton::Cancel);
}

bool TFrmConvert::ConvertFile(const QString &source, const QString &target, bool restart,
                              const QString &artist, const QString &year, const QString &album,
                              const QString &title, int bitrate, bool show)
{
    // Converts one file outside a batch. Texts are refreshed first, so messages during the
    // conversion are in the language in use.
    applyTexts();
    if (m_status)
        m_status->Follow(m_converter, isVisible() ? static_cast<QWidget *>(this) : m_context.mainWindow());
    // The whole result is kept in m_lastConversion; the caller gets only whether it was ok.
    m_lastConversion = m_converter->ConvertFile(source, target, restart, artist, year, album, title, bitrate, show);
    return m_lastConversion.ok();
}

void TFrmConvert::BtnConvertClick()
{
    // A second click while a batch runs does nothing.
    if (m_running)
        return;
    applyTexts();
    const BatchSettings settings = currentSettings();

    // The status follows the converter before any row is run, so the first tool already reports to
    // it.
    if (m_status)
        m_status->Follow(m_converter, this);

    // Marks of an earlier run no longer hold.
    for (int row = 0; row < LisFiles->topLevelItemCount(); ++row)
        setRowFailure(LisFiles->topLevelItem(row), QString());
    // Kept in a member rather than a local, so the rows object lives on until the next run
    // replaces it.
    m_rows = std::make_unique<ListRows>(LisFiles);
    // Set before freezing, so done() knows from now on that a run is under way.
    m_running = true;
    // The window stays modal and keeps its list still while the batch runs through it; the
    // status window, a window of its own, stays usable.
    m_frozen = std::make_unique<ControlsFrozen>(this);
    // The outcome comes through the finished signal, which reaches batchFinished.
    m_batch->Start(*m_rows, settings, namePool());
}

void TFrmConvert::batchFinished(const BatchOutcome &outcome)
{
    // The controls come back first on every way out, including the two where no run took place.
    m_frozen.reset();
    switch (outcome.start) {
    case BatchOutcome::Start::NoFiles:
        m_context.ShowMessageDialog(m_aMNoFiles, DialogKind::Error, DialogButton::OK);
        // With no files, the add dialog opens right after the message, and m_running is cleared
        // only after that dialog closes.
        BtnAddClick();
        m_running = false;
        return;
    // The target folder was refused: only the message is shown.
    case BatchOutcome::Start::InvalidTargetFolder:
        m_context.ShowMessageDialog(m_aMIvalidDir, DialogKind::Error, DialogButton::OK);
        m_running = false;
        return;
    case BatchOutcome::Start::Ran:
        break;
    }
    // The status closes only after a run took place.
    if (m_status)
        m_status->CloseRun();
    const int selected = firstSelectedRow();
    // Rows may have gone or been marked, so the hint describes the first selected row again.
    if (selected >= 0)
        LisFiles->setToolTip(RowDetails(selected));
    if (outcome.failures > 0) {
        QString message = m_aMFailedToConvert;
        // %d becomes the number of failures.
        message.replace(QLatin1String("%d"), QString::number(outcome.failures));
        // Which files failed and why, the first of them by name; the rows stay marked too.
        QStringList lines;
        for (const BatchFailure &failure : outcome.failed.mid(0, kFailuresListed))
            lines << FileNameOf(failure.source) + QStringLiteral(": ") + failure.reason;
        // With 25 failures, 20 are named and one more line says 5 more.
        if (outcome.failed.size() > kFailuresListed) {
            QString more = m_aMMoreFailed;
            lines << more.replace(QLatin1String("%d"), QString::number(outcome.failed.size() - kFailuresListed));
        }
        // The failed files and their reasons go in the message's details, one per line.
        m_context.ShowMessageDialog(message, DialogKind::Error, DialogButton::OK, lines.join(QLatin1Char('\n')));
    }
    m_running = false;
    // Closes when a stop was asked for from done, or when the run left the list empty and Close
    // after conversion is checked.
    if (m_closeAfterRun || (LisFiles->topLevelItemCount() == 0 && ChkAutoClose->isChecked())) {
        m_closeAfterRun = false;
        // m_closeAfterRun is cleared first, so this accept passes straight through done.
        accept();
    }
}

void TFrmConvert::keyPressEvent(QKeyEvent *event)
{
    // The window has no Cancel button, so Escape closes nothing; with "-conv" it would end
    // the program.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Escape with modifiers still reaches QDialog.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFrmConvert::done(int result)
{
    // The window stays while a batch runs through its list, unless the user stops the run;
    // it closes once the files under way are over.
    if (m_running) {
        // A stop was already asked for; the window waits for the run to end.
        if (m_closeAfterRun)
            return;
        // Texts are refreshed so the stop question is in the language in use.
        applyTexts();
        if (m_context.ShowMessageDialog(m_aMStopRun, DialogKind::Confirmation,
                                        DialogButton::Yes | DialogButton::No) != DialogAnswer::Yes)
            return;
        // The question runs its own event loop, in which batchFinished may already have cleared
        // m_running.
        if (m_running) {
            m_closeAfterRun = true;
            // batchFinished accepts the window once the run is over, since m_closeAfterRun is set.
            m_converter->requestStop();
            return;
        }
        // The run ended while the question was open: the window closes as asked.
    }
    // With the convert-only flag, the program's end is queued on the main window's event loop, so
    // it runs after this close has gone through.
    QDialog::done(result);
    // Started to convert only, the program ends with its converter.
    if (m_context.openConverterFlag())
        QTimer::singleShot(0, m_context.mainWindow(), [context = &m_context] { context->exitProgram(); });
}
