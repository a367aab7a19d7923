// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include "audio/AudioDocument.h"

#include <QElapsedTimer>
#include <QMdiSubWindow>

#include <optional>

class AppContext;
class DocumentCommands;
class LevelMeterView;
class WaveformView;
class MediaDevice;
class QFileDialog;
class QLabel;
class QProgressBar;
class QSlider;
class QTimer;
class QToolButton;

/// Texts the document window looks up at its creation and keeps for its code.
struct DocumentKeptTexts
{
    QString saveChanges;
    QString exportStatus;
    QString setStartMarker;
    QString setEndMarker;
    QString dialog;
    QString playbackStopped;
    QString failedToClose;
    QString failedToSave;
};

/// One audio document's window: a child window of the main window that shows its
/// AudioDocument (file names, device, play mode), with the timers that follow playback and
/// recording and the marker bars. It forwards the user's commands to the document commands and
/// shows what the document reports, its failures included; it reaches the program through the
/// AppContext and its frame through the commands' DocumentHost.
class TFrmAudio : public QMdiSubWindow
{
    Q_OBJECT

public:
    TFrmAudio(AppContext &context, DocumentCommands &commands);
    ~TFrmAudio() override;

    AudioDocument &document() const { return *m_document; }

    /// Shows the picture of the mode (the stop picture for an unknown one) and stores it.
    void SetPlayMode(int mode);
    /// Asks whether the document may close; false keeps it open. Switches both timers off;
    /// a changed document asks whether to save, and a save that fails keeps it open.
    bool FormCloseQuery();
    /// Whether the document's unsaved recording may go: when there is one, asks "Save changes
    /// to " with Yes, No and Cancel. Yes saves it (false when the save failed), No lets it go,
    /// Cancel keeps it (false). True without asking when nothing is unsaved.
    bool QuerySaveChanges();

    /// The save dialog, showing name (its folder and file): the chosen full path on OK,
    /// nothing on Cancel. It asks before an existing file is replaced.
    std::optional<QString> AskSaveName(const QString &name);

    /// Starts counting a new recording's time from 0, or, for a recording taken over from
    /// another at the moment since was started, from that moment: its first sample.
    void StartRecordTimer(const QElapsedTimer &since = QElapsedTimer());

    const DocumentKeptTexts &keptTexts() const { return m_kept; }
    /// Filter text of the save dialog, built at creation.
    QString saveFilter() const { return m_saveFilter; }

    MediaDevice *MdpMedia = nullptr;
    QTimer *TimPlay = nullptr;
    QTimer *TimRecord = nullptr;
    QWidget *PnlMain = nullptr;
    QWidget *PnlStartPos = nullptr;
    QSlider *TrbStartPos = nullptr;
    QLabel *LblStart = nullptr;
    QLabel *LblStartPos = nullptr;
    QToolButton *BtnStartPos = nullptr;
    QLabel *ImgMain = nullptr;
    QWidget *PnlEndPos = nullptr;
    QSlider *TrbEndPos = nullptr;
    QLabel *LblEnd = nullptr;
    QLabel *LblEndPos = nullptr;
    QToolButton *BtnEndPos = nullptr;
    QProgressBar *PrbPosition = nullptr;
    QWidget *PnlPosition = nullptr;
    QSlider *TrbPosition = nullptr;
    QWidget *PnlBottom = nullptr;
    QLabel *ImgPanel = nullptr;
    QLabel *ImgStop = nullptr;
    QLabel *ImgPlay = nullptr;
    QLabel *ImgRecord = nullptr;
    QLabel *ImgPause = nullptr;
    QLabel *LblCurrentPos = nullptr;
    QLabel *LblPlayPos = nullptr;
    QLabel *LblTotLength = nullptr;
    QLabel *LblPos = nullptr;
    QLabel *LblPercent = nullptr;
    LevelMeterView *PnlMeter = nullptr; ///< peak levels while recording or playing
    WaveformView *PnlWave = nullptr;    ///< the sound's waveform over ImgMain
    /// Made when Save as first needs it.
    QFileDialog *SvdAudio = nullptr;

public slots:
    void TimPlayTimer();
    void TimRecordTimer();
    void TrbPositionChange();
    /// The device's notice of the save Record next started has been taken in: the MP3 is
    /// started when asked for, and with "Close files automatically" on, the window closes.
    void MdpMediaNotify();
    void TrbStartPosChange();
    void TrbEndPosChange();
    void BtnStartPosClick();
    void BtnEndPosClick();
    /// A type was chosen in the save dialog: the name box takes that type's extension.
    void SvdAudioTypeChange(const QString &filter);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    QWidget *buildMarkerPanel(const char *panel, const char *bar, const char *caption,
                              const char *time, const char *button, int height);
    void FormShow();
    void FormActivate();
    /// The marker dialog of one bar; fallback is the value a text that is no number gives.
    void editMarker(QSlider *bar, const QString &prompt, qint64 fallback);
    qint64 deviceLength() const;
    /// A timer tick that cannot follow its device: the timer goes off, the user is told text
    /// (with the reason, when known), and the document stops.
    void timerFailed(QTimer *timer, const QString &text, const QString &reason = QString());
    /// Shows the picture of a play mode.
    void showPlayMode(int mode);
    /// Tells the user about a command of the document that failed.
    void showFailure(DocumentFailure what, const QString &reason);
    /// Takes the device's peaks of this tick to the meter; returns the highest.
    float showLevels();

    AppContext &m_context;
    DocumentCommands &m_commands;
    AudioDocument *m_document;
    DocumentKeptTexts m_kept;
    QString m_saveFilter;
    QElapsedTimer m_recordClock;
    QElapsedTimer m_meterClock;
};
