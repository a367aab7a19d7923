// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QString>

/// One conversion of a document's file: an import of another type to WAV, or an export of a
/// document's sound to the type of its new name.
struct DocumentConversion
{
    enum Kind {
        Import, ///< restarts the clock, no tags, bitrate 0, the tools never shown
        Export  ///< restarts the clock; the tools are shown when the converter says so
    };
    Kind kind = Import;
    QString source;     ///< full path of the file converted
    QString target;     ///< full path of the result, with its extension
    QString statusFile; ///< the status window's first line (the file being converted)
    QString statusText; ///< the status window's second line ("Sound import of ...")
    QString artist, year, album, title; ///< tags; may be empty
    int bitrate = 0;    ///< kbit/s; 0 for an import
};

/// How a DocumentConversion ended.
struct DocumentConversionResult
{
    enum Outcome {
        Done,     ///< target holds the complete result
        Declined, ///< the user did not want target replaced (No or Cancel to the question)
        Failed    ///< a tool failed or was stopped, the source was no sound, the disk ran full
    };
    Outcome outcome = Failed;
    QString reason; ///< why it failed, for the user; empty when done or declined
    bool ok() const { return outcome == Done; }
};

/// What the document commands need of the converter: one file converted by the external
/// tools while the status window shows it, waited for with the event loop running. On any
/// outcome but Done an existing target is left as it was and no partial one stays. The shell
/// implements it with the converter window and the status window. Lives in the user-interface
/// thread.
class DocumentConverter
{
public:
    virtual ~DocumentConverter() = default;
    virtual DocumentConversionResult Convert(const DocumentConversion &conversion) = 0;
};
