// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "audio/ui/LeftRecordingsOffer.h"

#include "audio/ui/DocumentCommands.h"
#include "audio/ui/DocumentHost.h"
#include "audio/ui/TFrmAudio.h"
#include "files/TypeLists.h"
#include "presentation/ui/AppContext.h"

#include <limits>

namespace {

// The kept text with its "%s" places filled in order.
QString Fill(QString text, const QStringList &values)
{
    // Each value replaces the first "%s" still left in the text, in order. Values left over once
    // no "%s" remains are dropped, and places left over keep their "%s". For example "%s lasts %s"
    // with {"a.wav", "0:05"} gives "a.wav lasts 0:05".
    for (const QString &value : values) {
        const qsizetype at = text.indexOf(QLatin1String("%s"));
        if (at < 0)
            break;
        // 2 is the length of "%s".
        text.replace(at, 2, value);
    }
    return text;
}

// Opens the document file that Restore committed in a new document window, as an opened file would
// be.
void OpenRestored(DocumentCommands &commands, const QString &file)
{
    TFrmAudio *d = commands.host().NewDocumentWindow(file);
    // The title, tab caption and recent-file entry are set only after the file has opened.
    if (!d->document().open(file))
        return; // the window has shown why
    d->setWindowTitle(FileNameOf(file));
    commands.host().SetDocumentTabCaption(file, d);
    commands.host().AddRecentFile(file, true);
    // Stop sets the bars' ranges and the length label to the sound.
    commands.Stop(d);
}

} // namespace

void OfferLeftRecordings(DocumentCommands &commands, const QList<LeftRecording> &left)
{
    AppContext &context = commands.context();
    for (const LeftRecording &recording : left) {
        // The length is capped at the largest qint32 for the time label, so a very long recording
        // shows the largest time rather than a wrapped one.
        const qint32 ms = qint32(qMin<qint64>(recording.lengthMs(), std::numeric_limits<qint32>::max()));
        const QString text = Fill(context.keptTexts().leftRecording,
                                  {recording.documentFile, context.TimeLabelText(ms)});
        // Any answer other than Yes or Discard, No included, does nothing here.
        const int answer = context.ShowMessageDialog(
            text, DialogKind::Confirmation, DialogButton::Yes | DialogButton::No | DialogButton::Discard);
        // Restore or Discard fills this with the reason for a failure, and the error dialog shows
        // it.
        QString why;
        if (answer == DialogAnswer::Yes) {
            if (LeftRecordings::Restore(recording, &why))
                OpenRestored(commands, recording.documentFile);
            else
                context.ShowMessageDialog(context.keptTexts().failedToOpen + recording.documentFile,
                                          DialogKind::Error, DialogButton::OK, why);
        } else if (answer == DialogAnswer::Discard) {
            // A failed discard is reported with the failed-to-open text and the side file's name.
            if (!LeftRecordings::Discard(recording, &why))
                context.ShowMessageDialog(context.keptTexts().failedToOpen + recording.sideFile,
                                          DialogKind::Error, DialogButton::OK, why);
        }
    }
}
