// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include "audio/AudioDocument.h"

#include <QString>

#include <memory>

class AppContext;
class AudioEngine;
class BackgroundEncoder;
class DocumentConverter;
class DocumentHost;
class QDateTime;
class QElapsedTimer;
class TFrmAudio;

/// The commands that create, open, import and save audio documents and move them between
/// stopped, playing, paused and recording: the bodies of the main window's document handlers, which
/// act on the active document, and of the steps the document windows' timers and close query
/// take on their own document. Every failure is shown here or by the document's window, never
/// passed to the caller. Reaches the frame only through the DocumentHost and the program
/// through the AppContext; imports and exports go through the DocumentConverter. Lives in the
/// user-interface thread.
class DocumentCommands
{
public:
    DocumentCommands(AppContext &context, DocumentHost &host, AudioEngine &engine, BackgroundEncoder &encoder,
                     DocumentConverter &converter);
    ~DocumentCommands();
    DocumentCommands(const DocumentCommands &) = delete;
    DocumentCommands &operator=(const DocumentCommands &) = delete;

    AppContext &context() const { return m_context; }
    DocumentHost &host() const { return m_host; }
    AudioEngine &engine() const { return m_engine; }
    BackgroundEncoder &encoder() const { return m_encoder; }
    /// The options, folders and project folder, as documents read them.
    const DocumentEnvironment &environment() const { return *m_environment; }

    // The main window's handlers, on the active document.
    void MenNewClick();
    void MenSaveClick();
    void MenSaveAsClick();
    void MenPlayClick();
    void MenPauseClick();
    void MenStopClick();
    void MenRecordClick();
    /// The Record tool button: New first when there is no document.
    void BtnRecordClick();
    void MenRecordNextClick();
    /// The View menu's marker switches: every document shows its start (end) marker panel
    /// exactly when shown is true.
    void ShowStartMarkers(bool shown);
    void ShowEndMarkers(bool shown);

    // The commands on one document.
    void Play(TFrmAudio *d);
    void Pause(TFrmAudio *d);
    void Stop(TFrmAudio *d);
    void Record(TFrmAudio *d);
    /// Ends d's recording and starts the next one in a new document, which becomes the active
    /// one and begins at the very sample where d's ended; then saves d in the background,
    /// closes it once saved when "Close files automatically" is on, and with "Create MP3s" on
    /// encodes its WAV to MP3. Nothing beyond the date folder for a document whose device is
    /// not open.
    void RecordNext(TFrmAudio *d);
    /// Shows "Record next failed." with the reason; one such message at a time, so a series
    /// that goes on by the limit does not pile them up while nobody answers.
    void RecordNextFailed(const QString &reason);
    /// The device has confirmed the save of d, a finished recording of a series: with "Create
    /// MP3s" on, its WAV goes to the MP3 encoder.
    void RecordNextSaved(TFrmAudio *d);
    /// Opens path as a document: brings a document of exactly that name to the front, or
    /// imports a type other than WAV, MP3 and CD audio into the temporary folder first, then
    /// opens the file in a new document window and puts it at the top of the recent files.
    /// True when the file is open as a document; false after a failure was shown (a failed
    /// open leaves its empty window, with its device closed).
    bool OpenFile(const QString &path);
    /// Saves d under its DocumentFile: an MP3 as MP3 is copied, a WAV with an open device is
    /// written by the device, anything else is exported by the converter (an unsaved recording
    /// is written to its WAV first). False after a reported failure, or when the user declined
    /// to replace a file; the document then keeps its file and captions. saveAs: started by
    /// Save as, which has asked for the name already.
    bool SaveDocument(TFrmAudio *d, bool saveAs = false);
    /// Asks for a new name in d's save dialog and saves d under it; false when cancelled or
    /// failed.
    bool SaveAs(TFrmAudio *d);

    /// The automatic name of a new recording, made free of files and open documents.
    QString AutomaticName(const QDateTime &now) const;
    /// Shows Pause (playing) or Play on the tool bar when d is the active document.
    void ShowPlayButtonFor(TFrmAudio *d, bool playing);

private:
    /// Record's steps after the question about an unsaved take: records into d, from the
    /// hand-over's sample, its time counted from since when that is valid.
    bool RecordFrom(TFrmAudio *d, const HandOver &from, const QElapsedTimer &since);
    /// Creates the next document of a series under its name and starts its recording, taken
    /// over from from; why tells what the user should hear about the name.
    TFrmAudio *StartNextRecording(const HandOver &from, const QElapsedTimer &since, QString *why);
    /// Whether the next recording of a series may not take name: a file is there, a document
    /// holds it, or, with "Create MP3s" on, the MP3 it would become is there.
    bool RecordingNameTaken(const QString &name) const;
    /// The background MP3 of a finished recording, with the options' tags and bitrate.
    void StartBackgroundMp3(const QString &wav);
    bool copyDocument(TFrmAudio *d);
    bool exportDocument(TFrmAudio *d);
    void saveFailed(TFrmAudio *d, const QString &reason);
    /// Whether an open document's sound is in file (its device's file or its names).
    bool fileInUse(const QString &file) const;

    AppContext &m_context;
    DocumentHost &m_host;
    AudioEngine &m_engine;
    BackgroundEncoder &m_encoder;
    DocumentConverter &m_converter;
    std::unique_ptr<DocumentEnvironment> m_environment;
    bool m_showingRecordNextFailure = false;
};
