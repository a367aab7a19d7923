// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "dialogs/ui/TFrmOptions.h"

#include "dialogs/ProjectFolder.h"
#include "files/FileTools.h"
#include "files/TypeLists.h"
#include "presentation/ui/AppContext.h"
#include "presentation/ui/Desktop.h"
#include "presentation/ui/Named.h"
#include "storage/AppFolders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

// Builds all controls with English texts and default values, top to bottom in one column.
// Translation and the kept texts come later, in showEvent.
TFrmOptions::TFrmOptions(AppContext &context)
    : QDialog(context.mainWindow())
    , m_context(context)
{
    setObjectName(QStringLiteral("TFrmOptions"));
    setWindowTitle(QStringLiteral("Options"));
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    // A fixed size, but the one its texts need in the language and font in use.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setSpacing(4);
    // Puts the widgets in one horizontal line appended to the main column. Only the widget at
    // index stretchAt grows; the default 0 makes the first one take spare width. The line is
    // returned so callers can add stretch to it.
    auto row = [layout](std::initializer_list<QWidget *> widgets, int stretchAt = 0) {
        auto *line = new QHBoxLayout;
        int i = 0;
        for (QWidget *w : widgets)
            line->addWidget(w, i++ == stretchAt ? 1 : 0);
        layout->addLayout(line);
        return line;
    };
    // The small buttons with "..." and "X" only take the room of their text.
    auto small = [this](QPushButton *&button, const char *name, const QString &caption) {
        button = Named<QPushButton>(this, name);
        button->setText(caption);
        // Not auto-default, so pressing Enter while one of these buttons has focus still triggers
        // OK, the default button.
        button->setAutoDefault(false);
        button->setFixedWidth(m_context.ScaleForScreen(30));
    };
    // Adds a little vertical space before each heading, so groups stay apart without extra frames.
    auto section = [this, layout](QLabel *&label, const char *name, const QString &caption) {
        label = Named<QLabel>(this, name);
        label->setText(caption);
        layout->addSpacing(m_context.ScaleForScreen(4));
        layout->addWidget(label);
    };

    section(LblProjectDir, "LblProjectDir", QStringLiteral("Project folder"));
    EdtProjectDir = Named<QLineEdit>(this, "EdtProjectDir");
    // Wide enough for the usual folders in the home folder; longer ones scroll.
    EdtProjectDir->setMinimumWidth(m_context.ScaleForScreen(420));
    BtnSelect = Named<QPushButton>(this, "BtnSelect");
    BtnSelect->setText(QStringLiteral("Select"));
    BtnSelect->setAutoDefault(false);
    small(BtnOpenFolder, "BtnOpenFolder", QStringLiteral("..."));
    row({EdtProjectDir, BtnSelect, BtnOpenFolder});

    section(LblSuffix, "LblSuffix", QStringLiteral("Prefix for automatically created files"));
    EdtSuffix = Named<QLineEdit>(this, "EdtSuffix");
    EdtSuffix->setText(QStringLiteral("Audio_"));
    layout->addWidget(EdtSuffix);
    layout->addSpacing(m_context.ScaleForScreen(4));

    // Returns the box so it can go straight into layout->addWidget or row; ticked is the value it
    // starts with.
    auto check = [&](QCheckBox *&box, const char *name, const QString &caption, bool ticked) {
        box = Named<QCheckBox>(this, name);
        box->setText(caption);
        box->setChecked(ticked);
        return box;
    };
    layout->addWidget(check(ChbMilliseconds, "ChbMilliseconds", QStringLiteral("View time in milliseconds"), false));
    layout->addWidget(check(ChkLaunchConverter, "ChkLaunchConverter", QStringLiteral("Launch converter on startup"), false));
    layout->addWidget(check(ChbPlaybackLoop, "ChbPlaybackLoop", QStringLiteral("Always loop playback"), false));
    // The temporary files' folder button sits with the option that deletes them.
    small(BtnOpenTempFiles, "BtnOpenTempFiles", QStringLiteral("..."));
    // The checkbox is at index 0 and stretches, so the temporary-files button is pushed to the
    // right edge.
    row({check(ChkDeleteTempFiles, "ChkDeleteTempFiles", QStringLiteral("Delete temporary files on close"), false),
         BtnOpenTempFiles});
    layout->addWidget(check(ChbAutoClose, "ChbAutoClose",
                            QStringLiteral("Close files automatically while using \"Record Next\""), true));
    layout->addWidget(check(ChbAutoMP3, "ChbAutoMP3", QStringLiteral("Create MP3s while using \"Record Next\""), false));
    layout->addWidget(check(ChbUseFilePool, "ChbUseFilePool", QStringLiteral("Use the filename pool"), true));

    // Created here but placed in the row below, together with its seconds field.
    check(ChbRecordLimit, "ChbRecordLimit", QStringLiteral("Limit recording to"), false);
    EdtRecordLimit = Named<QLineEdit>(this, "EdtRecordLimit");
    EdtRecordLimit->setText(QStringLiteral("3000"));
    EdtRecordLimit->setFixedWidth(m_context.ScaleForScreen(70));
    LblSeconds = Named<QLabel>(this, "LblSeconds");
    LblSeconds->setText(QStringLiteral("seconds"));
    // stretchAt 3 is beyond the three widgets (indices 0 to 2), so none of them grows. The
    // trailing stretch keeps them packed at the left.
    row({ChbRecordLimit, EdtRecordLimit, LblSeconds}, 3)->addStretch(1);
    layout->addWidget(check(ChbAutoNext, "ChbAutoNext", QStringLiteral("Record next file after limit"), false));

    section(LblTheme, "LblTheme", QStringLiteral("Display theme"));
    CbbTheme = Named<QComboBox>(this, "CbbTheme");
    // Editable, so a theme name not in the list can be typed; the text starts as the standard
    // theme file.
    CbbTheme->setEditable(true);
    CbbTheme->setEditText(QStringLiteral("StyleStandard.wvthm"));
    small(BtnCustBackground, "BtnCustBackground", QStringLiteral("..."));
    small(BtnCustBackgroundReset, "BtnCustBackgroundReset", QStringLiteral("X"));
    row({CbbTheme, BtnCustBackground, BtnCustBackgroundReset});

    section(LblFont, "LblFont", QStringLiteral("Font"));
    BtnFont = Named<QPushButton>(this, "BtnFont");
    BtnFont->setAutoDefault(false);
    small(BtnFontReset, "BtnFontReset", QStringLiteral("X"));
    row({BtnFont, BtnFontReset});

    // The tags and the bit rate of the MP3s made by "Record next" and the export.
    layout->addSpacing(m_context.ScaleForScreen(4));
    // Column 1 stretches, so the tag fields take spare width while captions keep theirs.
    auto *tags = new QGridLayout;
    tags->setColumnStretch(1, 1);
    int line = 0;
    LblBitrate = Named<QLabel>(this, "LblBitrate");
    // No language file translates this label; its unit reads the same in every one.
    LblBitrate->setText(QStringLiteral("MP3 kbit/s"));
    CbbBitrate = Named<QComboBox>(this, "CbbBitrate");
    CbbBitrate->setEditable(true);
    CbbBitrate->addItems(BitrateItems());
    // The typed bit rate is capped at four characters: "320" fits, "12345" does not. No numeric
    // check is made here.
    CbbBitrate->lineEdit()->setMaxLength(4);
    CbbBitrate->setEditText(QStringLiteral("192"));
    tags->addWidget(LblBitrate, line, 0);
    CbbBitrate->setMinimumWidth(m_context.ScaleForScreen(80));
    // Left-aligned, so the combo keeps its minimum width instead of filling the stretched column.
    tags->addWidget(CbbBitrate, line++, 1, Qt::AlignLeft);
    // line is captured by reference, so each call takes the next grid row: bitrate 0, artist 1,
    // album 2, year 3.
    auto edit = [&](QLabel *&label, QLineEdit *&field, const char *labelName, const char *editName,
                    const QString &caption) {
        label = Named<QLabel>(this, labelName);
        label->setText(caption);
        field = Named<QLineEdit>(this, editName);
        tags->addWidget(label, line, 0);
        tags->addWidget(field, line++, 1);
    };
    edit(LblArtist, EdtArtist, "LblArtist", "EdtArtist", QStringLiteral("Artist"));
    edit(LblAlbum, EdtAlbum, "LblAlbum", "EdtAlbum", QStringLiteral("Album"));
    edit(LblYear, EdtYear, "LblYear", "EdtYear", QStringLiteral("Year"));
    layout->addLayout(tags);

    BtnOK = Named<QPushButton>(this, "BtnOK");
    BtnOK->setText(QStringLiteral("OK"));
    BtnOK->setDefault(true);
    layout->addSpacing(m_context.ScaleForScreen(6));
    // With -1 no widget stretches; the stretch inserted before OK pushes it to the right.
    auto *buttons = row({BtnOK}, -1);
    buttons->insertStretch(0, 1);

    connect(BtnOK, &QPushButton::clicked, this, &TFrmOptions::BtnOKClick);
    connect(BtnSelect, &QPushButton::clicked, this, &TFrmOptions::BtnSelectClick);
    connect(BtnOpenFolder, &QPushButton::clicked, this, &TFrmOptions::BtnOpenFolderClick);
    connect(BtnOpenTempFiles, &QPushButton::clicked, this, &TFrmOptions::BtnOpenTempFilesClick);
    // The field's hint shows the whole path, which may be wider than the field.
    connect(EdtProjectDir, &QLineEdit::textChanged, EdtProjectDir, &QLineEdit::setToolTip);
    // Called once here so the hint exists before the first show; showEvent calls it again.
    UpdateBackgroundHint();
}

void TFrmOptions::showEvent(QShowEvent *event)
{
    // Runs on every show, so keptText always reads the texts returned by the latest ApplySection
    // call for this window's section.
    m_kept = m_context.ApplySection(this, QStringLiteral("FrmOpt"));
    UpdateBackgroundHint();
    // The editable combos' text would otherwise open selected.
    CbbTheme->lineEdit()->deselect();
    CbbBitrate->lineEdit()->deselect();
    QDialog::showEvent(event);
}

// The hint is the translated caption, with English as the fallback. A custom background path is
// appended after ": " when one is set. With an empty path the hint is the caption alone.
void TFrmOptions::UpdateBackgroundHint()
{
    const QString path = m_context.customBackground();
    const QString key = QStringLiteral("FrmOpt.BtnCustBackground");
    QString hint = m_context.LookupText(key, EnglishText(key));
    if (!path.isEmpty())
        hint += QStringLiteral(": ") + path;
    BtnCustBackground->setToolTip(hint);
}

// The browser starts in the typed folder only when it is absolute and exists; otherwise an empty
// start lets it choose its own. A cancelled browser returns an empty path, and the field is left
// unchanged.
void TFrmOptions::BtnSelectClick()
{
    const QString current = EdtProjectDir->text();
    const QString start = QDir::isAbsolutePath(current) && FolderExists(current) ? current : QString();
    const QString chosen = QFileDialog::getExistingDirectory(this, QString(), start, QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty())
        return;
    const QString folder = ChosenProjectFolder(chosen);
    EdtProjectDir->clear();
    EdtProjectDir->setText(folder);
    EdtProjectDir->setToolTip(folder);
}

void TFrmOptions::BtnOpenFolderClick()
{
    // Only a folder from the root: a relative one would be looked for wherever the program runs.
    const QString folder = EdtProjectDir->text();
    if (QDir::isAbsolutePath(folder) && FolderExists(folder))
        m_context.desktop().openUrl(QUrl::fromLocalFile(folder));
}

// Opens the temporary folder only if it exists; nothing happens otherwise.
void TFrmOptions::BtnOpenTempFilesClick()
{
    const QString folder = m_context.folders().tempFolder();
    if (FolderExists(folder))
        m_context.desktop().openUrl(QUrl::fromLocalFile(folder));
}

// A usable folder accepts at once. Otherwise the user is asked. Yes opens the folder browser and
// then accepts, whether or not a folder was chosen. No accepts as it is. Any other answer keeps
// the window open.
void TFrmOptions::BtnOKClick()
{
    const ProjectFolderCheck check = CheckProjectFolder(EdtProjectDir->text());
    if (check != ProjectFolderCheck::Usable) {
        // What is wrong beyond a missing folder is said below the question.
        QString reason = ProjectFolderProblem(check);
        // For a missing folder the reason stays empty, so the message shows only the question.
        if (!reason.isEmpty())
            reason = EdtProjectDir->text() + QStringLiteral("\n") + reason;
        const int answer = m_context.ShowMessageDialog(keptText("FrmOpt.m_aMDirWarning"), DialogKind::Confirmation,
                                                       DialogButton::Yes | DialogButton::No | DialogButton::Cancel,
                                                       reason);
        if (answer == DialogAnswer::Yes)
            BtnSelectClick();
        else if (answer != DialogAnswer::No)
            return;
    }
    accept();
}

// The text from the last ApplySection call, or the English text for the key when none was kept.
QString TFrmOptions::keptText(const char *key) const
{
    const QString k = QLatin1String(key);
    return m_kept.value(k, EnglishText(k));
}

// Each getter reads its control at the moment of the call, with no copy. Values are exactly what
// the user typed or ticked; recordTime, for one, is text and is not checked as a number.
QString TFrmOptions::projectDir() const { return EdtProjectDir->text(); }
QString TFrmOptions::autoSuffix() const { return EdtSuffix->text(); }
bool TFrmOptions::autoClose() const { return ChbAutoClose->isChecked(); }
bool TFrmOptions::autoMP3() const { return ChbAutoMP3->isChecked(); }
bool TFrmOptions::useMilliseconds() const { return ChbMilliseconds->isChecked(); }
QString TFrmOptions::displayTheme() const { return CbbTheme->currentText(); }
bool TFrmOptions::recordLimit() const { return ChbRecordLimit->isChecked(); }
QString TFrmOptions::recordTime() const { return EdtRecordLimit->text(); }
bool TFrmOptions::autoNext() const { return ChbAutoNext->isChecked(); }
bool TFrmOptions::useFilePool() const { return ChbUseFilePool->isChecked(); }
QString TFrmOptions::mp3Bitrate() const { return CbbBitrate->currentText(); }
bool TFrmOptions::autoPlayback() const { return ChbPlaybackLoop->isChecked(); }
bool TFrmOptions::deleteTempFiles() const { return ChkDeleteTempFiles->isChecked(); }
QString TFrmOptions::id3Artist() const { return EdtArtist->text(); }
QString TFrmOptions::id3Album() const { return EdtAlbum->text(); }
QString TFrmOptions::id3Year() const { return EdtYear->text(); }
bool TFrmOptions::launchConverter() const { return ChkLaunchConverter->isChecked(); }
