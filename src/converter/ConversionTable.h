// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QString>
#include <QStringList>

/// One run of an external tool in a conversion.
enum class ToolStep {
    None,
    LameEncode,            ///< WAV to MP3, titled with the given title
    LameEncodeSourceTitle, ///< WAV to MP3, titled with the source's name
    LameDecode,            ///< MP3 to WAV
    OggEncode,             ///< WAV to OGG
    OggDecode,             ///< OGG to WAV
    Ffmpeg                 ///< everything else
};

/// The tool runs of a conversion: an optional first stage that writes an intermediate WAV,
/// and the final stage that writes the result.
struct ConversionPlan
{
    ToolStep first = ToolStep::None;
    ToolStep final = ToolStep::None;
    bool twoStage() const { return first != ToolStep::None; }
};

/// The conversion of a source extension into a target extension (both with their dot, any
/// letter case). Equal extensions give a plan with no final stage.
ConversionPlan PlanConversion(const QString &sourceExt, const QString &targetExt);

/// The file name of a step's tool in the program folder's bin/ ("lame", "oggenc", ...).
QString ToolFileOf(ToolStep step);

/// Values a step's command line is built from.
struct StepValues
{
    QString in;           ///< the stage's input file
    QString out;          ///< the stage's output file
    QString title;        ///< T: the title given to the conversion
    QString artist;       ///< A
    QString album;        ///< L
    QString year;         ///< Y
    int bitrate = 192;    ///< B, kbit/s
    QString sourcePath;   ///< the original source, for LameEncodeSourceTitle's title
};

/// The argument template of a step: blanks separate arguments, double quotes hold one
/// argument together, placeholders are written {T}, {A}, {L}, {Y}, {B}, {IN}, {OUT}. The LAME
/// encoding leaves out each tag whose value is empty (the title too, unless it is the source's).
QString StepArgumentTemplate(ToolStep step, const StepValues &values);

/// The argument list of a step, the template split as ExpandArgumentTemplate does.
QStringList StepArguments(ToolStep step, const StepValues &values);

/// The arguments of "Record next"'s background MP3 encoding of wav into mp3: the LAME
/// encoding with the WAV's name as title, the tags that are not empty, and bitrateText read as
/// a decimal integer (192 when it is not one).
QStringList BackgroundMp3Arguments(const QString &wav, const QString &mp3, const QString &artist,
                                   const QString &album, const QString &year,
                                   const QString &bitrateText);
