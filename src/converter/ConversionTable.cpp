// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "converter/ConversionTable.h"

#include "converter/TargetNaming.h"
#include "files/TypeLists.h"
#include "files/ToolRunner.h"

#include <QMap>

// Both extensions are lowercased first, so ".MP3" and ".mp3" match, and equal extensions give the
// empty plan, both stages None. A WAV source or a WAV target needs one stage. MP3 and OGG sources
// going elsewhere are decoded to WAV first, and any other source going to MP3 or OGG is turned
// into WAV by ffmpeg first. For example, ".OGG" to ".mp3" gives OggDecode, then
// LameEncodeSourceTitle.
ConversionPlan PlanConversion(const QString &sourceExt, const QString &targetExt)
{
    const QString s = sourceExt.toLower();
    const QString t = targetExt.toLower();
    const QLatin1String wav(".wav"), mp3(".mp3"), ogg(".ogg");
    if (s == t)
        return {};
    if (s == wav) {
        if (t == mp3)
            return {ToolStep::None, ToolStep::LameEncode};
        if (t == ogg)
            return {ToolStep::None, ToolStep::OggEncode};
        return {ToolStep::None, ToolStep::Ffmpeg};
    }
    if (s == mp3) {
        if (t == wav)
            return {ToolStep::None, ToolStep::LameDecode};
        if (t == ogg)
            return {ToolStep::LameDecode, ToolStep::OggEncode};
        return {ToolStep::LameDecode, ToolStep::Ffmpeg};
    }
    if (s == ogg) {
        if (t == wav)
            return {ToolStep::None, ToolStep::OggDecode};
        // The MP3 made from an OGG takes its title from the source file's name, not from the
        // request's title.
        if (t == mp3)
            return {ToolStep::OggDecode, ToolStep::LameEncodeSourceTitle};
        return {ToolStep::OggDecode, ToolStep::Ffmpeg};
    }
    // From here on, the source is neither WAV, MP3 nor OGG.
    if (t == wav)
        return {ToolStep::None, ToolStep::Ffmpeg};
    if (t == mp3)
        return {ToolStep::Ffmpeg, ToolStep::LameEncodeSourceTitle};
    if (t == ogg)
        return {ToolStep::Ffmpeg, ToolStep::OggEncode};
    // Any pair not named above, for example ".flac" to ".m4a", is one ffmpeg stage.
    return {ToolStep::None, ToolStep::Ffmpeg};
}

// All three LAME steps run the same binary. None gives an empty name.
QString ToolFileOf(ToolStep step)
{
    switch (step) {
    case ToolStep::LameEncode:
    case ToolStep::LameEncodeSourceTitle:
    case ToolStep::LameDecode: return QStringLiteral("lame");
    case ToolStep::OggEncode: return QStringLiteral("oggenc");
    case ToolStep::OggDecode: return QStringLiteral("oggdec");
    case ToolStep::Ffmpeg: return QStringLiteral("ffmpeg");
    case ToolStep::None: break;
    }
    return QString();
}

namespace {
// Each tag is added only when its value is not empty, and the title only when withTitle is set.
// The force and bitrate options and both files are always there. With only an artist given and no
// title, the result is ' --ta "{A}" -f -b{B} "{IN}" "{OUT}"'.
QString lameEncodingTemplate(bool withTitle, const StepValues &v)
{
    QString t;
    if (withTitle)
        t += QStringLiteral("--tt \"{T}\"");
    if (!v.artist.isEmpty())
        t += QStringLiteral(" --ta \"{A}\"");
    if (!v.album.isEmpty())
        t += QStringLiteral(" --tl \"{L}\"");
    if (!v.year.isEmpty())
        t += QStringLiteral(" --ty \"{Y}\"");
    return t + QStringLiteral(" -f -b{B} \"{IN}\" \"{OUT}\"");
}
} // namespace

QString StepArgumentTemplate(ToolStep step, const StepValues &values)
{
    switch (step) {
    // The given title becomes a tag only when it is not empty.
    case ToolStep::LameEncode: return lameEncodingTemplate(!values.title.isEmpty(), values);
    case ToolStep::LameEncodeSourceTitle: return lameEncodingTemplate(true, values);
    case ToolStep::LameDecode: return QStringLiteral("--decode \"{IN}\" \"{OUT}\"");
    case ToolStep::OggEncode:
        // Unlike the LAME templates, all four tags are always passed, empty or not.
        return QStringLiteral("\"{IN}\" -t \"{T}\" -a \"{A}\" -l \"{L}\" -d \"{Y}\" -b {B} -o \"{OUT}\"");
    case ToolStep::OggDecode: return QStringLiteral("\"{IN}\" -o \"{OUT}\"");
    case ToolStep::Ffmpeg: return QStringLiteral("-i \"{IN}\" \"{OUT}\" -y");
    case ToolStep::None: break;
    }
    return QString();
}

// LameEncodeSourceTitle replaces {T} with the source path's name without its extension. The map
// holds every placeholder whether the template uses it or not, and the bitrate is given as decimal
// text.
QStringList StepArguments(ToolStep step, const StepValues &values)
{
    const QString title = step == ToolStep::LameEncodeSourceTitle
                              ? NameWithoutExtension(values.sourcePath)
                              : values.title;
    const QMap<QString, QString> map = {
        {QStringLiteral("T"), title},           {QStringLiteral("A"), values.artist},
        {QStringLiteral("L"), values.album},    {QStringLiteral("Y"), values.year},
        {QStringLiteral("B"), QString::number(values.bitrate)},
        {QStringLiteral("IN"), values.in},      {QStringLiteral("OUT"), values.out},
    };
    // The template is built from the same values, so the tags it leaves out agree with the empty
    // entries in the map.
    return ExpandArgumentTemplate(StepArgumentTemplate(step, values), map);
}

// The WAV itself serves as the source path, so the MP3 is titled with the WAV's name. The title
// field stays empty because LameEncodeSourceTitle ignores it.
QStringList BackgroundMp3Arguments(const QString &wav, const QString &mp3, const QString &artist,
                                   const QString &album, const QString &year,
                                   const QString &bitrateText)
{
    StepValues v;
    v.in = wav;
    v.out = mp3;
    v.sourcePath = wav;
    v.artist = artist;
    v.album = album;
    v.year = year;
    v.bitrate = BitrateFromText(bitrateText);
    return StepArguments(ToolStep::LameEncodeSourceTitle, v);
}
