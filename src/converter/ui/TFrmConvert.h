// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include "converter/FileConverter.h"
#include "converter/TargetNaming.h"

#include <QDialog>
#include <QIcon>
#include <QList>
#include <QPair>
#include <QUrl>

#include <memory>

class AppContext;
class BatchConversion;
class BatchRows;
class ConversionStatus;
class FileConverter;
class FileListView;
class QCheckBox;
class QComboBox;
class QFileDialog;
class QFrame;
class QItemSelection;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class NamePool;
class NamePoolSource;
struct BatchOutcome;
struct BatchSettings;

/// The batch converter window: a list of source files, the naming of their results, the
/// target folder with its history, and the run that converts them. It reaches the program
/// through the application context, the status window through a ConversionStatus and the
/// filename pool through a NamePoolSource, which the shell hands it after creating them.
class TFrmConvert : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmConvert(AppContext &context);
    ~TFrmConvert() override;

    /// Where runs show their progress; until it is set they show none.
    void setConversionStatus(ConversionStatus &status) { m_status = &status; }
    /// Where the names of "Use filename pool" come from; until it is set there are none.
    void setNamePoolSource(NamePoolSource &pool) { m_pool = &pool; }

    /// Appends a row for one file; its result name shows the source's own name until the
    /// caller recomputes the names with CbbTargetFormatClick.
    void AddSourceFile(const QString &path);
    /// Exchanges the contents of rows a and b; the selection stays with the row positions.
    void SwapListItems(int a, int b);
    /// Updates the target-folder history: path moves to the top (or the end) when it is an
    /// existing folder, and drops out when it is not; at most 20 folders are kept.
    void AddTargetFolder(const QString &path, bool top);
    /// Files dropped from a file manager: those whose extension occurs in the converter's
    /// type list are added, in order; a dropped folder adds the files of the types the
    /// converter converts from, its subfolders' too (AddSourceFolder).
    void DropFiles(const QStringList &paths);
    /// Adds the files under folder, subfolders included, whose types the converter converts
    /// from, in the order of SourceFilesIn; returns how many.
    int AddSourceFolder(const QString &folder);
    /// The full target paths a run would write now, row by row: the target, and why the run
    /// would refuse it (empty when it would not).
    QList<QPair<QString, QString>> PreviewTargets() const;
    /// Conversions a run makes at once: the "Parallel conversions" box.
    int ParallelConversions() const;

    /// Converts one file as an import or an export does, with this window's overwrite question
    /// and status window, and waits for it with the event loop running: texts are applied
    /// first, so that the question is in the current language even when the window was never
    /// shown. Returns true when the target was written completely.
    bool ConvertFile(const QString &source, const QString &target, bool restart,
                     const QString &artist, const QString &year, const QString &album,
                     const QString &title, int bitrate, bool show);
    /// How the last ConvertFile ended, with the reason of a failure.
    const ConvertResult &LastConversion() const { return m_lastConversion; }
    /// The converter every conversion of the program goes through; it holds OverwriteAll,
    /// RunStartTime and the stop flag.
    FileConverter &Converter() { return *m_converter; }
    /// A run started by the Convert button is under way: from the click until its closing
    /// messages have been answered.
    bool IsConverting() const { return m_running; }

    /// The naming inputs as the controls hold them now.
    TargetNamingInput CurrentNaming() const;
    /// Source paths of the rows, in list order.
    QStringList SourcePaths() const;
    /// Result names (column "Target name") of the rows, in list order.
    QStringList TargetNames() const;
    /// The five-line details of a row, as the list's hint shows them, and below them why the
    /// row's last conversion failed, when it did.
    QString RowDetails(int row) const;
    /// Why the row's last conversion failed; empty when it did not (the row is drawn in red
    /// with a warning sign while it has one).
    QString RowFailure(int row) const;

    /// Pictures for the list: image 1 is drawn on every column header.
    QList<QIcon> ImgList;
    int DragIndex = -1;
    bool JustDoubleClicked = false;
    bool SortAscendingNext = false;

    // Message texts, looked up each time the window is shown.
    QString m_aMFileExists;
    QString m_aMNoFiles;
    QString m_aMFailedToConvert;
    QString m_aMIvalidDir;
    QString m_aMAllFiles;
    QString m_aMStopRun;
    QString m_aMMoreFailed;

    QFrame *PnlBackground = nullptr;
    FileListView *LisFiles = nullptr;
    QLabel *LblFiles = nullptr;
    QPushButton *BtnAdd = nullptr;
    QPushButton *BtnAddFolder = nullptr;
    QPushButton *BtnRemove = nullptr;
    QPushButton *BtnRemoveAll = nullptr;
    QPushButton *BtnUp = nullptr;
    QPushButton *BtnDown = nullptr;
    QCheckBox *ChbDeleteSource = nullptr;
    QCheckBox *ChbConverter = nullptr;
    QLabel *LblTargetFormat = nullptr;
    QComboBox *CbbTargetFormat = nullptr;
    QCheckBox *ChbFilePool = nullptr;
    QPushButton *BtnFilenamePool = nullptr;
    QLabel *LblParallel = nullptr;
    QSpinBox *SpnParallel = nullptr;
    QPushButton *BtnPreview = nullptr;
    QLabel *LblFileName = nullptr;
    QLineEdit *EdtFileName = nullptr;
    QLabel *LblDigits = nullptr;
    QLineEdit *EdtDigits = nullptr;
    QLabel *LblReplace = nullptr;
    QLabel *LblTargetDir = nullptr;
    QComboBox *CbbTargetDir = nullptr;
    QPushButton *BtnTarget = nullptr;
    QLabel *LblID3Tags = nullptr;
    QLabel *LblBitrate = nullptr;
    QComboBox *CbbBitrate = nullptr;
    QLabel *LblArtist = nullptr;
    QLineEdit *EdtArtist = nullptr;
    QLabel *LblAlbum = nullptr;
    QLineEdit *EdtAlbum = nullptr;
    QLabel *LblYear = nullptr;
    QLineEdit *EdtYear = nullptr;
    QCheckBox *ChkAutoClose = nullptr;
    QPushButton *BtnOK = nullptr;
    QPushButton *BtnConvert = nullptr;
    QPushButton *BtnExit = nullptr;
    QFileDialog *OpdFiles = nullptr;
    /// The preview of the full target paths (BtnPreview), made at its first showing.
    QDialog *DlgPreview = nullptr;
    QTreeWidget *LisPreview = nullptr;

public slots:
    void FormShow();
    void FormResize();
    void BtnAddClick();
    void BtnAddFolderClick();
    void BtnPreviewClick();
    void BtnRemoveClick();
    void BtnRemoveAllClick();
    void BtnUpClick();
    void BtnDownClick();
    void BtnTargetClick();
    void BtnExitClick();
    void BtnFilenamePoolClick();
    void BtnConvertClick();
    void CbbTargetFormatClick();
    void CbbTargetDirChange(const QString &text);
    void LisFilesDblClick();
    void LisFilesMouseDown(Qt::MouseButton button, const QPoint &position);
    void LisFilesDragDrop(const QPoint &position);
    void LisFilesColumnClick(int column);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;

private:
    void applyTexts();
    int askOverwrite(const QString &target);
    void buildImgList();
    void LisFilesSelectItem(const QItemSelection &selected, const QItemSelection &deselected);
    void dropUrls(const QList<QUrl> &urls);
    int firstSelectedRow() const;
    void batchFinished(const BatchOutcome &outcome);
    BatchSettings currentSettings() const;
    NamePool *namePool() const;

    AppContext &m_context;
    ConversionStatus *m_status = nullptr;
    NamePoolSource *m_pool = nullptr;
    FileConverter *m_converter = nullptr;
    BatchConversion *m_batch = nullptr;
    std::unique_ptr<BatchRows> m_rows;
    class ControlsFrozen;
    std::unique_ptr<ControlsFrozen> m_frozen;
    bool m_updatingHistory = false;
    bool m_running = false;
    /// The window was closed during a run and the user chose to stop it: it closes at the end.
    bool m_closeAfterRun = false;
    ConvertResult m_lastConversion;
};
