// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "audio/ui/DocumentCommands.h"

#include "audio/AudioEngine.h"
#include "audio/BackgroundEncoder.h"
#include "audio/RecordNextNames.h"
#include "audio/DocumentConverter.h"
#include "audio/DocumentFiles.h"
#include "audio/ui/DocumentHost.h"
#include "audio/ui/SoundViews.h"
#include "audio/ui/TFrmAudio.h"
#include "files/FileTools.h"
#include "files/SafeFile.h"
#include "files/TypeLists.h"
#include "presentation/TimeText.h"
#include "presentation/ui/AppContext.h"
#include "storage/AppFolders.h"
#include "storage/OptionsView.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QSlider>
#include <QTimer>

#include <limits>

namespace {
void SetMaximum(QSlider *bar, qint64 length)
{
    bar->setMaximum(int(qMin<qint64>(length, std::numeric_limits<int>::max())));
}

// The program's options and folders as a document reads them.
class ContextEnvironment : public DocumentEnvironment
{
public:
    explicit ContextEnvironment(AppContext &context) : m_context(context) {}
    const OptionsView &options() const override { return m_context.options(); }
    const AppFolders &folders() const override { return m_context.folders(); }
    QString projectFolder() const override { return m_context.projectFolder(); }

private:
    AppContext &m_context;
};
} // namespace

DocumentCommands::DocumentCommands(AppContext &context, DocumentHost &host, AudioEngine &engine,
                                   BackgroundEncoder &encoder, DocumentConverter &converter)
    : m_context(context)
    , m_host(host)
    , m_engine(engine)
    , m_encoder(encoder)
    , m_converter(converter)
    , m_environment(std::make_unique<ContextEnvironment>(context))
{
}

DocumentCommands::~DocumentCommands() = default;

QString DocumentCommands::AutomaticName(const QDateTime &now) const
{
    // Two News within a second would otherwise name one file for two recordings.
    const QList<TFrmAudio *> documents = m_host.documentWindows();
    return DocumentState::FreeName(
        DocumentState::AutomaticName(m_context.projectFolder(), m_context.options().autoSuffix(), now),
        [&documents](const QString &name) {
            if (QFileInfo::exists(name))
                return true;
            for (const TFrmAudio *d : documents) {
                if (d->document().DocumentFile == name)
                    return true;
            }
            return false;
        });
}

void DocumentCommands::MenNewClick()
{
    const QString name = AutomaticName(QDateTime::currentDateTime());
    TFrmAudio *d = m_host.NewDocumentWindow(name);
    d->document().DocumentFile = name;
    d->document().WorkingFile = name;
    d->setWindowTitle(FileNameOf(name));
    if (m_context.options().useMilliseconds()) {
        d->LblPos->setText(QStringLiteral("0"));
        d->LblPlayPos->setText(QStringLiteral("0"));
    }
}

void DocumentCommands::MenSaveClick()
{
    if (TFrmAudio *d = m_host.activeDocument())
        SaveDocument(d);
}

void DocumentCommands::MenSaveAsClick()
{
    if (TFrmAudio *d = m_host.activeDocument())
        SaveAs(d);
}

void DocumentCommands::MenPlayClick()
{
    if (TFrmAudio *d = m_host.activeDocument())
        Play(d);
}

void DocumentCommands::MenPauseClick()
{
    if (TFrmAudio *d = m_host.activeDocument())
        Pause(d);
}

void DocumentCommands::MenStopClick()
{
    if (TFrmAudio *d = m_host.activeDocument())
        Stop(d);
}

void DocumentCommands::MenRecordClick()
{
    if (TFrmAudio *d = m_host.activeDocument())
        Record(d);
}

void DocumentCommands::BtnRecordClick()
{
    if (!m_host.activeDocument())
        MenNewClick();
    if (TFrmAudio *d = m_host.activeDocument())
        Record(d);
}

void DocumentCommands::MenRecordNextClick()
{
    if (TFrmAudio *d = m_host.activeDocument())
        RecordNext(d);
}

void DocumentCommands::RecordNext(TFrmAudio *d)
{
    AudioDocument &document = d->document();
    const QDateTime now = QDateTime::currentDateTime();
    const QString dateFolder = DocumentState::DateFolder(m_context.projectFolder(), now);
    CreateFolder(dateFolder);
    if (!document.DeviceOpen)
        return;
    // A project folder removed while recording comes back, so that the series can go on.
    CreateFolder(m_context.projectFolder());
    CreateFolder(dateFolder);
    if (DocumentState::RecordingName(document.DocumentFile).isEmpty())
        document.DocumentFile = AutomaticName(now);
    MediaDevice *device = document.device();
    if (device->fileName() != document.DocumentFile)
        device->setFileName(document.DocumentFile);

    // Only a running recording is carried on: after a Stop the next one begins now.
    const bool recording = device->mode() == MediaDevice::Mode::Recording;
    QElapsedTimer handedOverAt;
    handedOverAt.start();
    device->setWait(false);
    Stop(d);
    if (device->mode() == MediaDevice::Mode::Recording)
        return; // the device refused to stop (and said so): the recording goes on in d
    QString why;
    StartNextRecording(recording ? device->handOver() : HandOver(), recording ? handedOverAt : QElapsedTimer(), &why);
    // After the next recording has started, so that the disk holds nothing up; a failure is
    // shown by d's window, and d keeps its take.
    document.saveWithNotice();
    if (!why.isEmpty())
        RecordNextFailed(why);
}

TFrmAudio *DocumentCommands::StartNextRecording(const HandOver &from, const QElapsedTimer &since, QString *why)
{
    const auto taken = [this](const QString &name) { return RecordingNameTaken(name); };
    const QString automatic = DocumentState::FreeName(
        DocumentState::AutomaticName(m_context.projectFolder(), m_context.options().autoSuffix(),
                                     QDateTime::currentDateTime()),
        taken);
    TFrmAudio *next = m_host.NewDocumentWindow(automatic);
    const QString line = m_host.TakePoolName(m_context.options().useFilePool());
    const NextRecordingName name = NameNextRecording(automatic, line, taken);
    if (name.poolLineUnusable) {
        *why = QCoreApplication::translate("DocumentCommands",
                                           "The name \"%1\" from the filename pool cannot be a file name; "
                                           "the recording goes on as \"%2\".")
                   .arg(line, FileNameOf(name.file));
    }
    AudioDocument &document = next->document();
    document.DocumentFile = name.file;
    document.WorkingFile = name.file;
    next->setWindowTitle(FileNameOf(name.file));
    // The new recording reports its own failure ("Recording failed.").
    RecordFrom(next, from, since);
    return next;
}

bool DocumentCommands::RecordingNameTaken(const QString &name) const
{
    if (QFileInfo::exists(name))
        return true;
    for (const TFrmAudio *d : m_host.documentWindows()) {
        if (d->document().DocumentFile == name)
            return true;
    }
    // Its MP3 would replace the one of an earlier recording of the same name.
    return m_context.options().autoMP3()
           && QFileInfo::exists(PathWithoutExtension(name) + QStringLiteral(".mp3"));
}

void DocumentCommands::RecordNextSaved(TFrmAudio *d)
{
    if (m_context.options().autoMP3())
        StartBackgroundMp3(d->document().DocumentFile);
}

void DocumentCommands::StartBackgroundMp3(const QString &wav)
{
    // A sound that is no WAV is left alone: the encoder refuses it, as its MP3 would be itself.
    const OptionsView &options = m_context.options();
    m_encoder.startMp3Encoding(wav, options.id3Artist(), options.id3Album(), options.id3Year(),
                               options.mp3Bitrate());
}

void DocumentCommands::RecordNextFailed(const QString &reason)
{
    if (m_showingRecordNextFailure)
        return;
    m_showingRecordNextFailure = true;
    m_context.ShowMessageDialog(m_context.keptTexts().recordNextFailed, DialogKind::Error, DialogButton::OK,
                                reason);
    m_showingRecordNextFailure = false;
}

void DocumentCommands::ShowPlayButtonFor(TFrmAudio *d, bool playing)
{
    // The tool bar speaks for the active document only; a document looping in the background
    // must not turn the button of the one in front.
    if (d == m_host.activeDocument())
        m_host.ShowPlayButton(playing);
}

void DocumentCommands::Play(TFrmAudio *d)
{
    // A take in progress is not cut short by Play; like Pause, Play waits for Stop.
    if (d->document().playRefused())
        return;
    d->LblPercent->show();
    // A failure is shown by the window; the document is stopped then.
    if (!d->document().play(d->TrbPosition->value(), d->TrbStartPos->value(), d->TrbEndPos->value()))
        return;
    ShowPlayButtonFor(d, true);
    d->TimPlay->start();
}

void DocumentCommands::Pause(TFrmAudio *d)
{
    switch (d->document().pause()) {
    case PauseStep::Pause:
        ShowPlayButtonFor(d, false);
        break;
    case PauseStep::Resume:
        ShowPlayButtonFor(d, true);
        break;
    case PauseStep::None:
        break;
    }
}

void DocumentCommands::Stop(TFrmAudio *d)
{
    AudioDocument &document = d->document();
    d->LblPercent->hide();
    d->TimPlay->stop();
    d->TimRecord->stop();
    ShowPlayButtonFor(d, false);
    if (!document.stop() || !document.DeviceOpen)
        return;
    const qint64 length = document.device()->length();
    d->PrbPosition->setValue(0);
    document.UpdatingPosition = true;
    d->TrbPosition->setValue(0);
    document.UpdatingPosition = false;
    // A bar of 0 to 0 would show the toolkit's busy animation.
    d->PrbPosition->setMaximum(int(qBound(qint64(1), length, qint64(std::numeric_limits<int>::max()))));
    for (QSlider *bar : {d->TrbPosition, d->TrbStartPos, d->TrbEndPos})
        SetMaximum(bar, length);
    d->TrbEndPos->setValue(d->TrbEndPos->maximum());
    d->LblPos->setText(m_context.TimeLabelText(qint32(qMin<qint64>(length, std::numeric_limits<qint32>::max()))));
    d->LblPlayPos->setText(m_context.TimeLabelText(0));
    d->PnlMeter->showLevels(nullptr, 0, 0);
    d->PnlWave->showFile(document.device()->soundPath(), length);
}

void DocumentCommands::Record(TFrmAudio *d)
{
    // A new recording replaces the one the document holds: an unsaved take is not thrown away
    // without asking, and one whose save failed stays.
    if (!d->QuerySaveChanges())
        return;
    RecordFrom(d, HandOver(), QElapsedTimer());
}

bool DocumentCommands::RecordFrom(TFrmAudio *d, const HandOver &from, const QElapsedTimer &since)
{
    // Left running, the playback timer would take the fresh recording for a finished playback.
    d->TimPlay->stop();
    d->LblPercent->hide();
    ShowPlayButtonFor(d, false);
    if (!d->document().record(from)) {
        d->TimRecord->stop();
        return false;
    }
    // The position shown belongs to the last playback; a recording runs from 0.
    d->PrbPosition->setValue(0);
    d->document().UpdatingPosition = true;
    d->TrbPosition->setValue(0);
    d->document().UpdatingPosition = false;
    d->LblPlayPos->setText(m_context.TimeLabelText(0));
    d->StartRecordTimer(since);
    return true;
}

bool DocumentCommands::fileInUse(const QString &file) const
{
    for (const TFrmAudio *d : m_host.documentWindows()) {
        const AudioDocument &document = d->document();
        if (document.WorkingFile == file || document.DocumentFile == file || document.device()->fileName() == file)
            return true;
    }
    return false;
}

bool DocumentCommands::OpenFile(const QString &path)
{
    for (TFrmAudio *d : m_host.documentWindows()) {
        if (d->document().DocumentFile == path) {
            m_host.ActivateDocumentTab(d);
            return true;
        }
    }

    const MainKeptTexts &texts = m_context.keptTexts();
    QString file = path;
    if (!DocumentFiles::OpensDirectly(path)) {
        DocumentConversion import;
        import.kind = DocumentConversion::Import;
        import.source = path;
        import.target = DocumentFiles::ImportTarget(m_context.folders().tempFolder(), path,
                                                    [this](const QString &name) { return fileInUse(name); });
        import.statusFile = path;
        import.statusText = QString(texts.import).replace(QLatin1String("%s"), FileNameOf(path));
        const DocumentConversionResult result = m_converter.Convert(import);
        if (result.outcome == DocumentConversionResult::Failed)
            m_context.ShowMessageDialog(texts.failedToConvert + path, DialogKind::Error, DialogButton::OK,
                                        result.reason);
        if (!result.ok())
            return false;
        file = import.target;
    }

    TFrmAudio *d = m_host.NewDocumentWindow(file);
    AudioDocument &document = d->document();
    // The window says why; it stays, empty, with its device closed and no file of its own, so
    // that no later command acts on a file the user never got.
    if (!document.open(file))
        return false;

    const qint64 length = document.device()->length();
    const qint32 shown = qint32(qMin<qint64>(length, std::numeric_limits<qint32>::max()));
    d->PrbPosition->setMaximum(int(qBound(qint64(1), length, qint64(std::numeric_limits<int>::max()))));
    for (QSlider *bar : {d->TrbStartPos, d->TrbPosition, d->TrbEndPos})
        SetMaximum(bar, length);
    d->TrbEndPos->setValue(d->TrbEndPos->maximum());
    if (m_context.options().useMilliseconds()) {
        d->LblPos->setText(QString::number(length));
        d->LblPlayPos->setText(QStringLiteral("0"));
        d->LblStartPos->setText(QStringLiteral("0"));
    } else {
        d->LblPos->setText(MillisecondsToTimeText(shown));
    }
    d->LblEndPos->setText(d->LblPos->text());
    d->setWindowTitle(FileNameOf(file));
    document.RecordedMs = shown;
    d->PnlWave->showFile(document.device()->soundPath(), length);
    d->setFocus();
    m_host.AddRecentFile(file, true);
    return true;
}

bool DocumentCommands::SaveAs(TFrmAudio *d)
{
    AudioDocument &document = d->document();
    Stop(d);
    const std::optional<QString> chosen = d->AskSaveName(DocumentFiles::SingleSeparators(document.DocumentFile));
    if (!chosen)
        return false;
    if (*chosen != document.DocumentFile)
        document.DocumentFile = *chosen;
    return SaveDocument(d, true);
}

bool DocumentCommands::SaveDocument(TFrmAudio *d, bool saveAs)
{
    // A document without a name of its own gets one first.
    if (!saveAs && d->windowTitle() == QLatin1String("untitled.wav"))
        return SaveAs(d);
    AudioDocument &document = d->document();
    Stop(d);
    m_host.AddRecentFile(document.DocumentFile, true);
    if (document.WorkingFile.isEmpty()) {
        // A document whose file could not be opened holds no sound to save.
        saveFailed(d, QCoreApplication::translate("Documents", "The document holds no sound."));
        return false;
    }
    bool ok = false;
    switch (DocumentFiles::SavePathFor(document.WorkingFile, document.DocumentFile, document.DeviceOpen)) {
    case SavePath::Copy:
        // The tab keeps its caption on this path.
        return copyDocument(d);
    case SavePath::WavSave:
        // A failure is shown by the window.
        ok = document.saveWav();
        break;
    case SavePath::Export:
        ok = exportDocument(d);
        break;
    }
    d->TimPlay->stop();
    d->TimRecord->stop();
    // A failed save leaves the document on the file that holds its sound, under its captions.
    if (!ok)
        return false;
    document.WorkingFile = document.DocumentFile;
    d->setWindowTitle(FileNameOf(document.DocumentFile));
    m_host.SetDocumentTabCaption(document.DocumentFile, d);
    return true;
}

bool DocumentCommands::copyDocument(TFrmAudio *d)
{
    AudioDocument &document = d->document();
    MediaDevice *device = document.device();
    const QString had = device->fileName();
    const bool wasOpen = document.DeviceOpen;
    if (wasOpen) {
        device->close();
        document.DeviceOpen = false;
    }
    // Copying a file onto itself would leave nothing: the same file stays as it is.
    const QFileInfo from(document.WorkingFile);
    const QFileInfo to(document.DocumentFile);
    FileResult copied;
    copied.ok = true;
    if (!(to.exists() && from.canonicalFilePath() == to.canonicalFilePath()))
        copied = SafeFile::Copy(document.WorkingFile, document.DocumentFile);
    QString reason = copied.reason;
    if (copied) {
        device->setFileName(document.DocumentFile);
        if (device->open()) {
            document.DeviceOpen = true;
            d->setWindowTitle(FileNameOf(document.DocumentFile));
            document.WorkingFile = document.DocumentFile;
            return true;
        }
        reason = device->errorText();
    }
    device->setFileName(had);
    if (wasOpen)
        document.DeviceOpen = device->open();
    saveFailed(d, reason);
    return false;
}

bool DocumentCommands::exportDocument(TFrmAudio *d)
{
    AudioDocument &document = d->document();
    // The file already is what the document holds.
    if (document.WorkingFile == document.DocumentFile && !document.Modified)
        return true;
    // A recording lives in the device until it is saved: written to its WAV first, or the
    // export would convert what the file held before it (the empty template).
    if (document.Modified && !document.saveWorkingFile())
        return false;

    MediaDevice *device = document.device();
    const bool wasOpen = document.DeviceOpen;
    device->close();
    document.DeviceOpen = false;

    const OptionsView &options = m_context.options();
    DocumentConversion conversion;
    conversion.kind = DocumentConversion::Export;
    conversion.source = document.WorkingFile;
    conversion.target = document.DocumentFile;
    conversion.statusFile = document.DocumentFile;
    conversion.statusText = QString(d->keptTexts().exportStatus)
                                .replace(QLatin1String("%s"), FileNameOf(document.DocumentFile));
    conversion.artist = options.id3Artist();
    conversion.year = options.id3Year();
    conversion.album = options.id3Album();
    conversion.title = NameWithoutExtension(document.DocumentFile);
    conversion.bitrate = DocumentFiles::ExportBitrate(options.mp3Bitrate());
    const DocumentConversionResult result = m_converter.Convert(conversion);

    // The device goes back to the file it had, whatever became of the export.
    if (wasOpen)
        document.DeviceOpen = device->open();
    if (result.outcome == DocumentConversionResult::Failed)
        saveFailed(d, result.reason);
    return result.ok();
}

void DocumentCommands::saveFailed(TFrmAudio *d, const QString &reason)
{
    m_context.ShowMessageDialog(d->keptTexts().failedToSave + d->document().DocumentFile, DialogKind::Error,
                                DialogButton::OK, reason);
}

void DocumentCommands::ShowStartMarkers(bool shown)
{
    for (TFrmAudio *d : m_host.documentWindows())
        d->PnlStartPos->setVisible(shown);
}

void DocumentCommands::ShowEndMarkers(bool shown)
{
    for (TFrmAudio *d : m_host.documentWindows())
        d->PnlEndPos->setVisible(shown);
}
