// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// The main window's document commands: they act on the active audio document.
#include "shell/ui/TFrmMain.h"

#include "audio/MediaDevice.h"
#include "converter/PendingConversions.h"
#include "audio/ui/TFrmAudio.h"
#include "files/TypeLists.h"
#include "dialogs/ui/TFrmOptions.h"
#include "files/FileTools.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QProgressBar>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

#include <limits>

namespace {
// A slider holds an int, so lengths past the int range (about 24.8 days in milliseconds) are
// capped at the largest int.
void SetMaximum(QSlider *bar, qint64 length)
{
    bar->setMaximum(int(qMin<qint64>(length, std::numeric_limits<int>::max())));
}
} // namespace

// The predicate counts a name as taken when a file of that name exists, or when any open document
// window already uses it as its document file. An unsaved new document therefore still reserves
// its name.
QString TFrmMain::AutomaticName(const QDateTime &now) const
{
    // Two News within a second would otherwise name one file for two recordings.
    const QList<TFrmAudio *> documents = documentWindows();
    return DocumentState::FreeName(
        DocumentState::AutomaticName(m_projectFolder, m_frmOptions->EdtSuffix->text(), now),
        [&documents](const QString &name) {
            if (QFileInfo::exists(name))
                return true;
            for (const TFrmAudio *d : documents) {
                if (d->DocumentFile == name)
                    return true;
            }
            return false;
        });
}

void TFrmMain::MenNewClick()
{
    const QString name = AutomaticName(QDateTime::currentDateTime());
    // The new document's document file and working file are both the free automatic name. Nothing
    // is written to disk here.
    TFrmAudio *d = NewDocumentWindow(name);
    d->DocumentFile = name;
    d->WorkingFile = name;
    d->setWindowTitle(FileNameOf(name));
    // With the milliseconds option the time labels start as a plain "0" instead of the designed
    // "00:00:00.000".
    if (m_frmOptions->ChbMilliseconds->isChecked()) {
        d->LblPos->setText(QStringLiteral("0"));
        d->LblPlayPos->setText(QStringLiteral("0"));
    }
}

void TFrmMain::MenOpenClick() {}
void TFrmMain::MenSaveClick()
{
    if (TFrmAudio *d = activeDocument())
        SaveDocument(d);
}
void TFrmMain::MenSaveAsClick() {}

void TFrmMain::MenCloseClick()
{
    if (TFrmAudio *d = activeDocument())
        d->close();
}

void TFrmMain::MenCloseAllClick()
{
    // From the back to the front window; a Cancel keeps only that one.
    for (QMdiSubWindow *w : MdiArea->subWindowList(QMdiArea::StackingOrder)) {
        // Only audio document windows are closed; other subwindows are skipped. Each close goes
        // through the document's close query.
        if (auto *d = qobject_cast<TFrmAudio *>(w))
            d->close();
    }
}

void TFrmMain::MenPlayClick()
{
    if (TFrmAudio *d = activeDocument())
        Play(d);
}

void TFrmMain::MenPauseClick()
{
    if (TFrmAudio *d = activeDocument())
        Pause(d);
}

void TFrmMain::MenStopClick()
{
    if (TFrmAudio *d = activeDocument())
        Stop(d);
}

void TFrmMain::MenRecordClick()
{
    if (TFrmAudio *d = activeDocument())
        Record(d);
}

void TFrmMain::BtnRecordClick()
{
    // With no document open, Record first makes a new one. The second lookup finds it only if it
    // has become the active window; otherwise nothing is recorded.
    if (!activeDocument())
        MenNewClick();
    if (TFrmAudio *d = activeDocument())
        Record(d);
}

void TFrmMain::MenRecordNextClick()
{
    if (TFrmAudio *d = activeDocument())
        RecordNext(d);
}

void TFrmMain::RecordNext(TFrmAudio *d)
{
    Q_UNUSED(d);
}

void TFrmMain::ShowPlayButtonFor(TFrmAudio *d, bool playing)
{
    // The tool bar speaks for the active document only; a document looping in the background
    // must not turn the button of the one in front.
    if (d != activeDocument())
        return;
    BtnPause->setVisible(playing);
    BtnPlay->setVisible(!playing);
}

void TFrmMain::Play(TFrmAudio *d)
{
    MediaDevice *device = d->MdpMedia;
    d->LblPercent->show();
    bool ok = true;
    // The device is opened when either the document's flag or the device itself says it is closed.
    // The flag then records whether the open succeeded.
    if (!d->DeviceOpen || !device->isOpen()) {
        ok = device->open();
        d->DeviceOpen = ok;
    }
    if (ok) {
        // The play range comes from the position bar and the two marker bars. A negative end
        // leaves the device's end position and LastEndPos unchanged.
        const PlayRange range = d->PlayRangeFor(d->TrbPosition->value(), d->TrbStartPos->value(),
                                                d->TrbEndPos->value());
        device->setStartPos(range.start);
        if (range.end >= 0) {
            device->setEndPos(range.end);
            d->LastEndPos = range.end;
        }
        ok = device->play();
    }
    // A failure either to open or to play shows the same message and feeds a Failure event to the
    // play mode.
    if (!ok) {
        ShowMessageDialog(keptTexts().playbackFailed,
                          DialogKind::Error, DialogButton::OK);
        d->SetPlayMode(DocumentState::NextPlayMode(d->PlayMode, DocumentEvent::Failure, device->mode()));
        return;
    }
    // The next mode is derived from the document's mode, the event and the device's mode after the
    // call.
    d->SetPlayMode(DocumentState::NextPlayMode(d->PlayMode, DocumentEvent::Play, device->mode()));
    ShowPlayButtonFor(d, true);
    d->TimPlay->start();
}

void TFrmMain::Pause(TFrmAudio *d)
{
    MediaDevice *device = d->MdpMedia;
    // A document whose device is not open has nothing to pause or resume.
    if (!d->DeviceOpen)
        return;
    const MediaDevice::Mode before = device->mode();
    bool ok = true;
    // The device's mode chooses between pausing and resuming. The button flips before the device
    // call, so a failed call leaves the button flipped while the play mode stays as it was.
    switch (DocumentState::PauseStepFor(before)) {
    case PauseStep::Pause:
        ShowPlayButtonFor(d, false);
        ok = device->pause();
        break;
    case PauseStep::Resume:
        ShowPlayButtonFor(d, true);
        ok = device->resume();
        break;
    case PauseStep::None:
        return;
    }
    if (!ok) {
        ShowMessageDialog(keptTexts().pauseFailed,
                          DialogKind::Error, DialogButton::OK);
        return;
    }
    // The mode from before the toggle is passed, not the device's new one.
    d->SetPlayMode(DocumentState::NextPlayMode(d->PlayMode, DocumentEvent::Pause, before));
}

void TFrmMain::Stop(TFrmAudio *d)
{
    MediaDevice *device = d->MdpMedia;
    // The percent label, both timers and the button are reset first, whether or not the device is
    // open.
    d->LblPercent->hide();
    d->TimPlay->stop();
    d->TimRecord->stop();
    ShowPlayButtonFor(d, false);
    if (!d->DeviceOpen) {
        // Nothing to stop in the device, but the document is stopped all the same.
        d->SetPlayMode(DocumentState::NextPlayMode(d->PlayMode, DocumentEvent::Stop, device->mode()));
        return;
    }
    if (!device->stop()) {
        ShowMessageDialog(keptTexts().stopFailed,
                          DialogKind::Error, DialogButton::OK);
        d->SetPlayMode(DocumentState::NextPlayMode(d->PlayMode, DocumentEvent::Failure, device->mode()));
        return;
    }
    d->PrbPosition->setValue(0);
    // The flag makes the position bar's change handler leave the device alone for this
    // program-made move to 0.
    d->UpdatingPosition = true;
    d->TrbPosition->setValue(0);
    d->UpdatingPosition = false;
    const qint64 length = device->length();
    // A bar of 0 to 0 would show the toolkit's busy animation.
    d->PrbPosition->setMaximum(int(qBound(qint64(1), length, qint64(std::numeric_limits<int>::max()))));
    // All three bars span the sound's length. The end marker then moves to the maximum, so the
    // whole sound is selected again.
    for (QSlider *bar : {d->TrbPosition, d->TrbStartPos, d->TrbEndPos})
        SetMaximum(bar, length);
    d->TrbEndPos->setValue(d->TrbEndPos->maximum());
    d->LblPos->setText(TimeLabelText(qint32(qMin<qint64>(length, std::numeric_limits<qint32>::max()))));
    d->LblPlayPos->setText(TimeLabelText(0));
    d->SetPlayMode(DocumentState::NextPlayMode(d->PlayMode, DocumentEvent::Stop, device->mode()));
}

void TFrmMain::Record(TFrmAudio *d)
{
    MediaDevice *device = d->MdpMedia;
    // A new recording replaces the one the document holds: an unsaved take is not thrown away
    // without asking, and one whose save failed stays.
    if (!d->QuerySaveChanges())
        return;
    // The dated folder under the project folder is created before anything is recorded into it.
    CreateFolder(DocumentState::DateFolder(m_projectFolder, QDateTime::currentDateTime()));
    // Left running, the playback timer would take the fresh recording for a finished playback.
    d->TimPlay->stop();
    d->LblPercent->hide();
    ShowPlayButtonFor(d, false);

    bool ok = true;
    // An open device is closed first. If closing fails, every later step is skipped and the
    // failure path runs.
    if (d->DeviceOpen) {
        d->DeviceOpen = false;
        ok = device->close();
    }
    // The document takes the wave form of its file name, and its working file follows.
    const QString wav = DocumentState::WavDocumentFile(d->DocumentFile);
    if (wav != d->DocumentFile) {
        d->DocumentFile = wav;
        d->WorkingFile = wav;
    }
    // The device records into the name derived here from the document file.
    const QString name = DocumentState::RecordingName(d->DocumentFile);
    if (ok) {
        // A new recording file starts as a copy of the template, which fixes its wave format.
        device->setFileName(m_folders.program + QStringLiteral("bin/main.wav"));
        ok = device->open();
        // The template is written under the recording's name only when no file of that name exists
        // yet. CreatedFile remembers that this code made the file.
        device->setFileName(name);
        if (ok && !QFileInfo::exists(name)) {
            ok = device->save();
            if (ok)
                d->CreatedFile = name;
        }
        // The template device is closed whether or not the save worked.
        device->close();
    }
    if (ok) {
        device->setFileName(name);
        // The recording is done on a fresh open of the recording file itself.
        ok = device->open();
        d->DeviceOpen = ok;
    }
    if (ok) {
        device->setStartPos(0);
        ok = device->startRecording();
    }
    // Both timers stop so that no tick treats a failed start as a running recording or playback.
    if (!ok) {
        d->TimRecord->stop();
        d->TimPlay->stop();
        ShowMessageDialog(keptTexts().recordFailed, DialogKind::Error, DialogButton::OK, device->errorText());
        d->SetPlayMode(DocumentState::NextPlayMode(d->PlayMode, DocumentEvent::Failure, device->mode()));
        return;
    }
    // Marked modified, so the next Record or a close asks whether to save the take.
    d->Modified = true;
    d->StartRecordTimer();
    d->SetPlayMode(DocumentState::NextPlayMode(d->PlayMode, DocumentEvent::Record, device->mode()));
}

bool TFrmMain::SaveDocument(TFrmAudio *d)
{
    MediaDevice *device = d->MdpMedia;
    // Stop leaves the device stopped before it saves. The file goes into the recent list even when
    // the save then fails.
    Stop(d);
    AddRecentFile(d->DocumentFile, true);
    if (device->fileName() != d->DocumentFile)
        device->setFileName(d->DocumentFile);
    // The save writes to the document file. Only a successful save clears Modified and CreatedFile
    // and reopens the device on the saved file.
    bool ok = device->save();
    if (ok) {
        d->Modified = false;
        d->CreatedFile.clear();
        ok = device->open();
    }
    if (!ok)
        ShowMessageDialog(d->keptTexts().failedToSave + d->DocumentFile, DialogKind::Error, DialogButton::OK,
                          device->errorText());
    d->TimPlay->stop();
    d->TimRecord->stop();
    // Whatever the result, the working file, title and tab caption follow the document file. The
    // result tells the close query whether the window may go.
    d->WorkingFile = d->DocumentFile;
    d->setWindowTitle(FileNameOf(d->DocumentFile));
    SetDocumentTabCaption(d->DocumentFile, d);
    return ok;
}

void TFrmMain::MenStartPosClick()
{
    // The menu item's check state shows or hides the start marker panel in every open document,
    // not only the active one.
    for (TFrmAudio *d : documentWindows())
        d->PnlStartPos->setVisible(MenStartPos->isChecked());
}

void TFrmMain::MenEndPosClick()
{
    for (TFrmAudio *d : documentWindows())
        d->PnlEndPos->setVisible(MenEndPos->isChecked());
}

void TFrmMain::MenRecentClick(QAction *item)
{
    Q_UNUSED(item);
}

bool TFrmMain::UpdatePendingConversions()
{
    // Hands the work to the pending conversions and returns their result.
    return m_pendingConversions->UpdatePendingConversions();
}
