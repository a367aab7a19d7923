// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "audio/ui/TFrmAudio.h"

#include "audio/DocumentFiles.h"
#include "audio/MediaDevice.h"
#include "audio/ui/DocumentCommands.h"
#include "audio/ui/DocumentHost.h"
#include "audio/ui/SoundViews.h"
#include "files/TypeLists.h"
#include "presentation/ui/AppContext.h"
#include "presentation/ui/Named.h"
#include "storage/OptionsView.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {
QSlider *makeBar(QWidget *parent, const char *name)
{
    auto *bar = Named<QSlider>(parent, name);
    bar->setOrientation(Qt::Horizontal);
    bar->setTickPosition(QSlider::NoTicks);
    // The range stays 0 to 0 until Stop sets the sound's length as the maximum.
    bar->setRange(0, 0);
    bar->setSingleStep(1);
    bar->setPageStep(1);
    return bar;
}

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = Named<QLabel>(parent, name);
    label->setText(text);
    // Translucent so the panel picture behind the label shows through.
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

QLabel *makePicture(QWidget *parent, const char *name)
{
    auto *picture = Named<QLabel>(parent, name);
    // Scaled contents with an ignored size policy make the picture fill whatever room the layout
    // gives it, instead of sizing the layout to the pixmap.
    picture->setScaledContents(true);
    picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    return picture;
}

int clampToInt(qint64 value)
{
    // Clamps at both ends of the int range, for bars and labels that take an int.
    return int(qBound(qint64(std::numeric_limits<int>::min()), value, qint64(std::numeric_limits<int>::max())));
}
} // namespace

TFrmAudio::TFrmAudio(AppContext &context, DocumentCommands &commands)
    : QMdiSubWindow(nullptr)
    , m_context(context)
    , m_commands(commands)
    , m_document(new AudioDocument(commands.engine(), commands.environment(), this))
{
    setObjectName(QStringLiteral("TFrmAudio"));
    // An accepted close deletes the window.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("New"));
    buildWindow();

    // Texts, the state pictures of the theme in force now and the main window's font.
    const KeptTexts kept = m_context.PrepareDocumentWindow(this);
    // Looks up one kept text by its key, spelled exactly as stored.
    auto keep = [&kept](const char *key) { return kept.value(QLatin1String(key)); };
    m_kept.saveChanges = keep("FrmChild.m_aMSaveChanges");
    m_kept.exportStatus = keep("FrmChild.m_aMExport");
    m_kept.setStartMarker = keep("FrmChild.m_aMSetStartMaker");
    m_kept.setEndMarker = keep("FrmChild.m_aMSetEndMaker");
    m_kept.dialog = keep("FrmChild.m_aMDialog");
    m_kept.playbackStopped = keep("FrmChild.m_aMPlaybackStopped");
    m_kept.failedToClose = keep("FrmChild.m_aMFailedToClose");
    m_kept.failedToSave = keep("FrmChild.m_aMFailedToSave");
    // Built once here; AskSaveName gives it to the save dialog.
    m_saveFilter = BuildSaveFilter();

    // The labels the timers rewrite 20 times a second keep one size in the window's font, so
    // that a new text repaints the label alone and never lays the window out again.
    for (QLabel *label : {LblPlayPos, LblPos, LblPercent}) {
        // Measured after PrepareDocumentWindow so that the metrics are those of the window's font.
        // The widest sample text fixes each label's size, plus two pixels.
        const QFontMetrics metrics = label->fontMetrics();
        const QString widest = label == LblPercent ? QStringLiteral("10000 %") : QStringLiteral("0000:00:00.000");
        label->setFixedSize(metrics.horizontalAdvance(widest) + 2, metrics.height());
    }
    // The designed sizes around captions are the least: the marker areas and the panels with
    // captions grow where the texts need more in the window's font, which a document keeps.
    for (QWidget *panel : {PnlStartPos, PnlEndPos, PnlBottom}) {
        if (panel != PnlBottom) {
            // The first caption's parent is the marker panel's caption area. It is widened to its
            // size hint but never made narrower than designed.
            QWidget *area = panel->findChild<QLabel *>()->parentWidget();
            area->setFixedWidth(qMax(area->minimumWidth(), area->sizeHint().width()));
        }
        panel->setFixedHeight(qMax(panel->minimumHeight(), panel->sizeHint().height()));
    }

    auto *frame = qobject_cast<QMainWindow *>(m_context.mainWindow());
    // Without a main window the fallback size leaves a 0 by 0 window after the subtraction below.
    // Example: a central widget of 800 by 600 gives a window of 795 by 495.
    const QSize client = frame && frame->centralWidget() ? frame->centralWidget()->size() : QSize(5, 105);
    setGeometry(0, 0, client.width() - 5, client.height() - 105);
    SetPlayMode(DocumentState::Stopped);

    connect(this, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates before, Qt::WindowStates now) {
                // Only the change from inactive to active activates the document's tab.
                if (!(before & Qt::WindowActive) && (now & Qt::WindowActive))
                    FormActivate();
            });
}

// A document freed with the main window has answered the close query there; the document
// releases its device as it goes.
TFrmAudio::~TFrmAudio() = default;

void TFrmAudio::buildWindow()
{
    auto *content = new QWidget;
    // The device belongs to the document and lives as long as it does.
    MdpMedia = m_document->device();
    connect(m_document, &AudioDocument::playModeChanged, this, &TFrmAudio::showPlayMode);
    connect(m_document, &AudioDocument::failed, this, &TFrmAudio::showFailure);
    connect(m_document, &AudioDocument::saveNoticed, this, &TFrmAudio::MdpMediaNotify);
    TimPlay = Named<QTimer>(this, "TimPlay");
    TimRecord = Named<QTimer>(this, "TimRecord");
    for (QTimer *timer : {TimPlay, TimRecord}) {
        // Both timers tick at the same interval.
        timer->setInterval(DocumentState::TimerInterval);
        // The recorded time is counted in ticks, so they must keep their pace.
        timer->setTimerType(Qt::PreciseTimer);
    }

    PnlMain = Named<QWidget>(content, "PnlMain");
    PnlStartPos = buildMarkerPanel("PnlStartPos", "TrbStartPos", "LblStart", "LblStartPos",
                                   "BtnStartPos", 38);
    // The panel's children are found again by the object names just given to them.
    TrbStartPos = PnlStartPos->findChild<QSlider *>(QStringLiteral("TrbStartPos"));
    LblStart = PnlStartPos->findChild<QLabel *>(QStringLiteral("LblStart"));
    LblStartPos = PnlStartPos->findChild<QLabel *>(QStringLiteral("LblStartPos"));
    BtnStartPos = PnlStartPos->findChild<QToolButton *>(QStringLiteral("BtnStartPos"));
    LblStart->setText(QStringLiteral("Start"));
    PnlEndPos = buildMarkerPanel("PnlEndPos", "TrbEndPos", "LblEnd", "LblEndPos", "BtnEndPos", 40);
    TrbEndPos = PnlEndPos->findChild<QSlider *>(QStringLiteral("TrbEndPos"));
    LblEnd = PnlEndPos->findChild<QLabel *>(QStringLiteral("LblEnd"));
    LblEndPos = PnlEndPos->findChild<QLabel *>(QStringLiteral("LblEndPos"));
    BtnEndPos = PnlEndPos->findChild<QToolButton *>(QStringLiteral("BtnEndPos"));
    LblEnd->setText(QStringLiteral("End"));
    ImgMain = makePicture(PnlMain, "ImgMain");
    PrbPosition = Named<QProgressBar>(PnlMain, "PrbPosition");
    PrbPosition->setFixedHeight(m_context.ScaleForScreen(11));
    PrbPosition->setTextVisible(false);
    // A range of 0 to 0 would show the toolkit's busy animation instead of a bar.
    PrbPosition->setRange(0, 1);
    PrbPosition->setValue(0);
    auto *mainLayout = new QVBoxLayout(PnlMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);
    mainLayout->addWidget(PnlStartPos);
    mainLayout->addWidget(ImgMain, 1);
    mainLayout->addWidget(PnlEndPos);
    mainLayout->addWidget(PrbPosition);

    PnlPosition = Named<QWidget>(content, "PnlPosition");
    PnlPosition->setFixedHeight(m_context.ScaleForScreen(28));
    TrbPosition = makeBar(PnlPosition, "TrbPosition");
    auto *positionLayout = new QHBoxLayout(PnlPosition);
    positionLayout->setContentsMargins(0, 0, 0, 0);
    positionLayout->addWidget(TrbPosition);
    // The waveform is a child of the main picture. The event filter keeps it the picture's size.
    PnlWave = new WaveformView(ImgMain, TrbPosition, TrbStartPos, TrbEndPos);
    PnlWave->setObjectName(QStringLiteral("PnlWave"));
    ImgMain->installEventFilter(this);

    PnlBottom = Named<QWidget>(content, "PnlBottom");
    PnlBottom->setFixedHeight(m_context.ScaleForScreen(52));
    ImgPanel = makePicture(PnlBottom, "ImgPanel");
    // Lowered so the panel picture lies beneath the bottom panel's other widgets.
    ImgPanel->lower();
    PnlBottom->installEventFilter(this);
    const int side = m_context.ScaleForScreen(42);
    ImgStop = Named<QLabel>(PnlBottom, "ImgStop");
    ImgPlay = Named<QLabel>(PnlBottom, "ImgPlay");
    ImgRecord = Named<QLabel>(PnlBottom, "ImgRecord");
    ImgPause = Named<QLabel>(PnlBottom, "ImgPause");
    auto *pictures = new QGridLayout;
    // The four state pictures share one grid cell. showPlayMode keeps exactly one of them visible.
    for (QLabel *image : {ImgStop, ImgPlay, ImgRecord, ImgPause}) {
        image->setFixedSize(side, side);
        image->setScaledContents(true);
        pictures->addWidget(image, 0, 0);
    }
    LblCurrentPos = makeLabel(PnlBottom, "LblCurrentPos", QStringLiteral("Current position:"));
    LblPlayPos = makeLabel(PnlBottom, "LblPlayPos", QStringLiteral("00:00:00.000"));
    LblTotLength = makeLabel(PnlBottom, "LblTotLength", QStringLiteral("Length:"));
    LblPos = makeLabel(PnlBottom, "LblPos", QStringLiteral("00:00:00.000"));
    LblPercent = makeLabel(PnlBottom, "LblPercent", QStringLiteral("0%"));
    LblPercent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Designed 14 points larger than the window's text; a new window font keeps that distance.
    QFont large = LblPercent->font();
    // QFontInfo gives the point size actually in use, so the 14 points are added to the real size.
    large.setPointSizeF(QFontInfo(large).pointSizeF() + 14);
    LblPercent->setFont(large);
    // Hidden until Play shows it; Stop and Record hide it again.
    LblPercent->hide();
    auto *times = new QGridLayout;
    times->setVerticalSpacing(0);
    times->addWidget(LblCurrentPos, 0, 0);
    times->addWidget(LblPlayPos, 0, 1);
    times->addWidget(LblTotLength, 1, 0);
    times->addWidget(LblPos, 1, 1);
    auto *bottomLayout = new QHBoxLayout(PnlBottom);
    bottomLayout->setContentsMargins(m_context.ScaleForScreen(5), 0, m_context.ScaleForScreen(8), 0);
    bottomLayout->addLayout(pictures);
    bottomLayout->addSpacing(m_context.ScaleForScreen(8));
    bottomLayout->addLayout(times);
    bottomLayout->addSpacing(m_context.ScaleForScreen(12));
    PnlMeter = new LevelMeterView(PnlBottom);
    PnlMeter->setObjectName(QStringLiteral("PnlMeter"));
    PnlMeter->setFixedSize(m_context.ScaleForScreen(150), m_context.ScaleForScreen(20));
    bottomLayout->addWidget(PnlMeter);
    bottomLayout->addStretch(1);
    bottomLayout->addWidget(LblPercent);

    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PnlMain, 1);
    layout->addWidget(PnlPosition);
    layout->addWidget(PnlBottom);
    setWidget(content);

    // From here the timers drive the ticks and the bars and buttons drive their handlers.
    connect(TimPlay, &QTimer::timeout, this, &TFrmAudio::TimPlayTimer);
    connect(TimRecord, &QTimer::timeout, this, &TFrmAudio::TimRecordTimer);
    connect(TrbPosition, &QSlider::valueChanged, this, &TFrmAudio::TrbPositionChange);
    connect(TrbStartPos, &QSlider::valueChanged, this, &TFrmAudio::TrbStartPosChange);
    connect(TrbEndPos, &QSlider::valueChanged, this, &TFrmAudio::TrbEndPosChange);
    connect(BtnStartPos, &QToolButton::clicked, this, &TFrmAudio::BtnStartPosClick);
    connect(BtnEndPos, &QToolButton::clicked, this, &TFrmAudio::BtnEndPosClick);
}

QWidget *TFrmAudio::buildMarkerPanel(const char *panel, const char *bar, const char *caption,
                                     const char *time, const char *button, int height)
{
    auto *pnl = Named<QWidget>(PnlMain, panel);
    pnl->setFixedHeight(m_context.ScaleForScreen(height));
    // Marker panels start hidden; the main window's start and end menu items show them.
    pnl->hide();
    QSlider *trb = makeBar(pnl, bar);
    auto *area = new QWidget(pnl);
    area->setFixedWidth(m_context.ScaleForScreen(140));
    QLabel *lbl = makeLabel(area, caption, QString());
    QLabel *pos = makeLabel(area, time, QStringLiteral("00:00:00.000"));
    auto *btn = Named<QToolButton>(area, button);
    btn->setAutoRaise(true);
    btn->setToolTip(QStringLiteral("Position"));
    const int side = m_context.ScaleForScreen(30);
    btn->setIconSize(QSize(side, side));
    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(2, 0, 2, 0);
    grid->setVerticalSpacing(0);
    grid->addWidget(lbl, 0, 0);
    grid->addWidget(pos, 1, 0);
    // The button spans both caption rows at the right.
    grid->addWidget(btn, 0, 1, 2, 1, Qt::AlignRight | Qt::AlignVCenter);
    auto *row = new QHBoxLayout(pnl);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(trb, 1);
    row->addWidget(area);
    return pnl;
}

void TFrmAudio::SetPlayMode(int mode)
{
    // The document keeps the mode. The pictures follow through its playModeChanged signal,
    // connected in buildWindow.
    m_document->setPlayMode(mode);
}

void TFrmAudio::showPlayMode(int mode)
{
    using Mode = DocumentState::Mode;
    // Any mode other than playing, recording or paused shows the stop picture.
    ImgStop->setVisible(mode != Mode::Playing && mode != Mode::Recording && mode != Mode::Paused);
    ImgPlay->setVisible(mode == Mode::Playing);
    ImgRecord->setVisible(mode == Mode::Recording);
    ImgPause->setVisible(mode == Mode::Paused);
}

void TFrmAudio::showFailure(DocumentFailure what, const QString &reason)
{
    const MainKeptTexts &texts = m_context.keptTexts();
    switch (what) {
    case DocumentFailure::Open:
        // An open failure names the device's file and shows the reason.
        m_context.ShowMessageDialog(texts.failedToOpen + MdpMedia->fileName(), DialogKind::Error,
                                    DialogButton::OK, reason);
        break;
    case DocumentFailure::Play:
        m_context.ShowMessageDialog(texts.playbackFailed, DialogKind::Error, DialogButton::OK);
        break;
    case DocumentFailure::Pause:
        m_context.ShowMessageDialog(texts.pauseFailed, DialogKind::Error, DialogButton::OK);
        break;
    case DocumentFailure::Stop:
        m_context.ShowMessageDialog(texts.stopFailed, DialogKind::Error, DialogButton::OK);
        break;
    case DocumentFailure::Record:
        m_context.ShowMessageDialog(texts.recordFailed, DialogKind::Error, DialogButton::OK, reason);
        break;
    case DocumentFailure::Save:
        m_context.ShowMessageDialog(m_kept.failedToSave + m_document->DocumentFile, DialogKind::Error,
                                    DialogButton::OK, reason);
        break;
    case DocumentFailure::RecordNext:
        // Record next failures are left to the document commands instead of a dialog here.
        m_commands.RecordNextFailed(reason);
        break;
    }
}

void TFrmAudio::showEvent(QShowEvent *event)
{
    // The theme pictures and palettes are applied on every show, before the base class shows the
    // window.
    FormShow();
    QMdiSubWindow::showEvent(event);
}

void TFrmAudio::FormShow()
{
    // The background, panel and marker pictures follow the theme in force.
    m_context.ShowDocumentPictures(this);
    // One palette, derived from the main picture and the play button picture, is given to both the
    // meter and the waveform.
    const SoundPalette colours = SoundPalette::FromTheme(m_context.picture(PicImgMain), m_context.picture(PicBtnPlay));
    PnlMeter->setPalette(colours);
    PnlWave->setPalette(colours);
}

void TFrmAudio::FormActivate()
{
    m_commands.host().ActivateDocumentTab(this);
}

bool TFrmAudio::eventFilter(QObject *watched, QEvent *event)
{
    // Keeps the panel picture filling the bottom panel and the waveform filling the main picture.
    // The base result is returned, so no event is consumed.
    if (watched == PnlBottom && event->type() == QEvent::Resize)
        ImgPanel->setGeometry(PnlBottom->rect());
    if (watched == ImgMain && event->type() == QEvent::Resize)
        PnlWave->setGeometry(ImgMain->rect());
    return QMdiSubWindow::eventFilter(watched, event);
}

void TFrmAudio::TimPlayTimer()
{
    // The document works out the playback step; the window only shows it.
    const PlaybackStep step = m_document->playbackTick();
    switch (step.kind) {
    case PlaybackStep::DeviceClosed:
        timerFailed(TimPlay, m_kept.playbackStopped);
        return;
    case PlaybackStep::Failed:
        timerFailed(TimPlay, m_kept.playbackStopped, step.reason);
        return;
    case PlaybackStep::Idle:
        return;
    case PlaybackStep::Follow:
    case PlaybackStep::Ended:
        break;
    }
    // Follow and Ended both refresh the meter, bars and labels before the ending is handled.
    showLevels();
    PrbPosition->setValue(clampToInt(step.position));
    // The flag keeps the position bar's handler from seeking the playing device to where it
    // already is.
    m_document->UpdatingPosition = true;
    TrbPosition->setValue(clampToInt(step.position));
    m_document->UpdatingPosition = false;
    LblPlayPos->setText(m_context.TimeLabelText(clampToInt(step.position)));
    // An empty percent text leaves the label as it was.
    if (!step.percent.isEmpty())
        LblPercent->setText(step.percent);
    if (step.kind != PlaybackStep::Ended)
        return;

    PrbPosition->setValue(0);
    // Reaching the end by itself keeps both markers; only the user's Stop resets the end one.
    const int start = TrbStartPos->value();
    const int end = TrbEndPos->value();
    m_commands.Stop(this);
    TrbStartPos->setValue(start);
    TrbEndPos->setValue(end);
    // With the auto playback option, playback starts again from the kept start marker.
    if (m_context.options().autoPlayback())
        m_commands.Play(this);
}

void TFrmAudio::TimRecordTimer()
{
    // The record tick gets the milliseconds since StartRecordTimer started or took the clock.
    const RecordStep step = m_document->recordTick(m_recordClock.elapsed());
    if (step.kind == RecordStep::Ended) {
        // An ending without a reason uses the playback-stopped text; one with a reason uses the
        // record-failed text and shows the reason.
        timerFailed(TimRecord, step.reason.isEmpty() ? m_kept.playbackStopped : m_context.keptTexts().recordFailed,
                    step.reason);
        return;
    }
    LblPos->setText(m_context.TimeLabelText(m_document->RecordedMs));
    // The highest peak of this tick and the device's length grow the live waveform.
    PnlWave->addLive(showLevels(), MdpMedia->length());
    // Record next stops the recording itself, without waiting for its last sound to come in,
    // so that the next file begins at the sample where this one reached the limit.
    if (step.kind == RecordStep::LimitReached)
        m_commands.RecordNext(this);
}

float TFrmAudio::showLevels()
{
    float peaks[LevelTap::MaxChannels];
    // takeLevels fills up to MaxChannels peaks and returns how many channels it filled.
    const int channels = MdpMedia->takeLevels(peaks, LevelTap::MaxChannels);
    // Started on first use, so the meter's times count from the first tick.
    if (!m_meterClock.isValid())
        m_meterClock.start();
    PnlMeter->showLevels(peaks, channels, m_meterClock.elapsed());
    float highest = 0;
    for (int c = 0; c < channels; ++c)
        highest = std::max(highest, peaks[c]);
    return highest;
}

void TFrmAudio::StartRecordTimer(const QElapsedTimer &since)
{
    m_document->RecordedMs = 0;
    // A valid clock keeps counting from an earlier start; otherwise the count starts now.
    if (since.isValid())
        m_recordClock = since;
    else
        m_recordClock.start();
    // A channel count of 0 clears the meter before the first tick.
    PnlMeter->showLevels(nullptr, 0, 0);
    // The live waveform uses the device's sample rate.
    PnlWave->startLive(MdpMedia->sampleRate());
    TimRecord->start();
}

void TFrmAudio::timerFailed(QTimer *timer, const QString &text, const QString &reason)
{
    // The timer stops before the dialog, so no tick runs while it is open; Stop then resets the
    // document.
    timer->stop();
    m_context.ShowMessageDialog(text, DialogKind::Error, DialogButton::OK, reason);
    m_commands.Stop(this);
}

void TFrmAudio::TrbPositionChange()
{
    // Bar moves before the device is open have no device to move.
    if (!MdpMedia->isOpen())
        return;
    const MediaDevice::Mode mode = MdpMedia->mode();
    // Program-made moves are ignored except while paused, when even they move the device.
    if (m_document->UpdatingPosition && mode != MediaDevice::Mode::Paused)
        return;
    if (mode == MediaDevice::Mode::Playing) {
        // Without start and end this play runs to the end of the media.
        MdpMedia->stop();
        MdpMedia->setPosition(TrbPosition->value());
        MdpMedia->play();
    } else if (mode == MediaDevice::Mode::Stopped || mode == MediaDevice::Mode::Paused) {
        // A stopped or paused device only moves; it does not start playing.
        MdpMedia->setPosition(TrbPosition->value());
    }
}

void TFrmAudio::MdpMediaNotify()
{
    // Runs on the document's save notice. The commands learn of the save first, then the auto
    // close option closes the window through its close query.
    m_commands.RecordNextSaved(this);
    if (m_context.options().autoClose())
        close();
}

void TFrmAudio::TrbStartPosChange()
{
    // The caption shows the marker bar's value as a time.
    LblStartPos->setText(m_context.TimeLabelText(TrbStartPos->value()));
}

void TFrmAudio::TrbEndPosChange()
{
    LblEndPos->setText(m_context.TimeLabelText(TrbEndPos->value()));
}

void TFrmAudio::BtnStartPosClick()
{
    editMarker(TrbStartPos, m_kept.setStartMarker, 0);
}

void TFrmAudio::BtnEndPosClick()
{
    // A document whose device is not open has no length yet: its end marker falls back to 0.
    editMarker(TrbEndPos, m_kept.setEndMarker, deviceLength());
}

void TFrmAudio::editMarker(QSlider *bar, const QString &prompt, qint64 fallback)
{
    // The dialog starts with the bar's value as text, and the prompt gives the length and whether
    // the device is open.
    const QString current = QString::number(bar->value());
    const std::optional<QString> entered = m_context.AskText(
        m_kept.dialog, DocumentState::MarkerPrompt(prompt, deviceLength(), MdpMedia->isOpen()), current);
    if (!entered)
        return;
    // A cancelled dialog, or text that MarkerFromText turns into no value, leaves the bar as it
    // was. A value is clamped to the int range, and the slider keeps it within its own range.
    if (const std::optional<qint64> value = DocumentState::MarkerFromText(*entered, current, fallback))
        bar->setValue(clampToInt(*value));
}

std::optional<QString> TFrmAudio::AskSaveName(const QString &name)
{
    // The dialog is made once and kept, so it stays on the folder it was last in.
    if (!SvdAudio) {
        SvdAudio = Named<QFileDialog>(this, "SvdAudio");
        SvdAudio->setAcceptMode(QFileDialog::AcceptSave);
        SvdAudio->setFileMode(QFileDialog::AnyFile);
        SvdAudio->setDefaultSuffix(QStringLiteral("wav"));
        // The type change rewrites the dialog's own name box, which only this dialog has.
        SvdAudio->setOption(QFileDialog::DontUseNativeDialog);
        SvdAudio->setNameFilters(FilterTextToNameFilters(m_saveFilter));
        connect(SvdAudio, &QFileDialog::filterSelected, this, &TFrmAudio::SvdAudioTypeChange);
    }
    // An empty name keeps the dialog's previous folder and selection.
    if (!name.isEmpty()) {
        const QString folder = FolderOf(name);
        if (!folder.isEmpty())
            SvdAudio->setDirectory(folder);
        SvdAudio->selectFile(FileNameOf(name));
    }
    // A rejected dialog, or one with no file chosen, gives no name.
    if (SvdAudio->exec() != QDialog::Accepted || SvdAudio->selectedFiles().isEmpty())
        return std::nullopt;
    return SvdAudio->selectedFiles().first();
}

void TFrmAudio::SvdAudioTypeChange(const QString &filter)
{
    // The chosen filter's position selects the pattern. A filter with an empty pattern leaves the
    // name alone.
    const QString pattern = DocumentFiles::SaveFilterPattern(int(SvdAudio->nameFilters().indexOf(filter)));
    if (pattern.isEmpty())
        return;
    // "fileNameEdit" is the object name of the Qt file dialog's own name box. An empty box is left
    // alone.
    auto *box = SvdAudio->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    const QString name = box ? box->text() : QString();
    if (name.isEmpty())
        return;
    box->setText(DocumentFiles::NameForSaveType(name, pattern));
}

qint64 TFrmAudio::deviceLength() const
{
    return MdpMedia->length();
}

bool TFrmAudio::FormCloseQuery()
{
    // The timers stop before any question, so no tick runs under the dialog.
    TimPlay->stop();
    TimRecord->stop();
    // A recording whose save failed would be lost with the window: it stays open.
    return QuerySaveChanges();
}

bool TFrmAudio::QuerySaveChanges()
{
    // A take that Record next is saving has nothing to decide: closing lets the save end.
    if (!m_document->Modified || m_document->AwaitingSaveNotice)
        return true;
    const int answer = m_context.ShowMessageDialog(m_kept.saveChanges + m_document->DocumentFile,
                                                   DialogKind::Confirmation,
                                                   DialogButton::Yes | DialogButton::No | DialogButton::Cancel);
    // Yes closes only when the save works. No closes without saving, and Cancel keeps the window.
    if (answer == DialogAnswer::Yes)
        return m_commands.SaveDocument(this);
    return answer == DialogAnswer::No;
}

void TFrmAudio::closeEvent(QCloseEvent *event)
{
    if (!FormCloseQuery()) {
        // An ignored event keeps the window and its document.
        event->ignore();
        return;
    }
    // A save notice or other device news still queued belongs to this document.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // A device that fails to close is reported, but the window still closes.
    if (m_document->DeviceOpen && !MdpMedia->close())
        m_context.ShowMessageDialog(m_kept.failedToClose, DialogKind::Error, DialogButton::OK);
    // The document lets go of its device before the tab goes and the base class accepts the close.
    m_document->release();
    m_commands.host().RemoveDocumentTab(this);
    QMdiSubWindow::closeEvent(event);
}
