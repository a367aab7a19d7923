// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "audio/WavHeader.h"

#include <QCoreApplication>
#include <QtEndian>

#include <sndfile.h>

namespace {

QString Tr(const char *text)
{
    // Messages are translated in the "MediaDevice" context.
    return QCoreApplication::translate("MediaDevice", text);
}

// The largest 32-bit size. When a size is larger, the 32-bit fields hold this value and the real
// size goes in ds64.
constexpr qint64 RiffLimit = 0xFFFFFFFFLL;
// "ds64": RIFF size, data size and sample count (8 bytes each) and an empty table (4 bytes).
constexpr int Ds64Bytes = 28;

void Put(QByteArray &out, const char *fourcc)
{
    out.append(fourcc, 4);
}

void Put16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void Put32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

void Put64(QByteArray &out, quint64 v)
{
    char b[8];
    qToLittleEndian(v, b);
    out.append(b, 8);
}

// These readers do no bounds checks, so callers must make sure the bytes exist.
quint16 Get16(const QByteArray &in, qint64 at)
{
    return qFromLittleEndian<quint16>(in.constData() + at);
}

quint32 Get32(const QByteArray &in, qint64 at)
{
    return qFromLittleEndian<quint32>(in.constData() + at);
}

quint64 Get64(const QByteArray &in, qint64 at)
{
    return qFromLittleEndian<quint64>(in.constData() + at);
}

// Integer PCM has the short "fmt " chunk that old readers expect; the other tags carry the
// extra-size field.
int FmtBytes(int formatTag)
{
    return formatTag == 1 ? 16 : 18;
}

} // namespace

// An unknown subtype is given 0 bits per sample.
WavHeader WavHeader::ForSubtype(int subtype, int sampleRate, int channels)
{
    WavHeader h;
    h.sampleRate = sampleRate;
    h.channels = channels;
    switch (subtype) {
    case SF_FORMAT_PCM_U8: h.bitsPerSample = 8; break;
    case SF_FORMAT_PCM_16: h.bitsPerSample = 16; break;
    case SF_FORMAT_PCM_24: h.bitsPerSample = 24; break;
    case SF_FORMAT_PCM_32: h.bitsPerSample = 32; break;
    case SF_FORMAT_FLOAT: h.formatTag = 3; h.bitsPerSample = 32; break;
    case SF_FORMAT_DOUBLE: h.formatTag = 3; h.bitsPerSample = 64; break;
    case SF_FORMAT_ALAW: h.formatTag = 6; h.bitsPerSample = 8; break;
    case SF_FORMAT_ULAW: h.formatTag = 7; h.bitsPerSample = 8; break;
    default: h.bitsPerSample = 0; break;
    }
    return h;
}

qint64 WavHeader::size() const
{
    // This is the RIFF header, the 28-byte JUNK or ds64 chunk, the fmt chunk and the data chunk
    // header. That is 80 bytes for integer PCM and 82 for the other tags. The size is the same for
    // RIFF and RF64, so the header can be rewritten in place as the file grows.
    return 12 + 8 + Ds64Bytes + 8 + FmtBytes(formatTag) + 8;
}

QByteArray WavHeader::bytes(qint64 dataBytes) const
{
    // The count excludes the first 8 bytes and includes the pad byte after odd data. With integer
    // PCM and 1000 data bytes it is 72 + 1000 = 1072.
    const qint64 riffBytes = size() - 8 + dataBytes + (dataBytes & 1);
    const bool large = riffBytes > RiffLimit;
    QByteArray out;
    out.reserve(int(size()));
    Put(out, large ? "RF64" : "RIFF");
    Put32(out, large ? quint32(RiffLimit) : quint32(riffBytes));
    Put(out, "WAVE");
    Put(out, large ? "ds64" : "JUNK");
    Put32(out, Ds64Bytes);
    if (large) {
        Put64(out, quint64(riffBytes));
        Put64(out, quint64(dataBytes));
        // In ds64 the sample count is the frame count: data bytes divided by the bytes per frame.
        Put64(out, quint64(dataBytes / blockAlign()));
        Put32(out, 0);
    } else {
        // In a plain RIFF file the reserved room is a zeroed JUNK chunk.
        out.append(Ds64Bytes, '\0');
    }
    Put(out, "fmt ");
    Put32(out, quint32(FmtBytes(formatTag)));
    Put16(out, quint16(formatTag));
    Put16(out, quint16(channels));
    Put32(out, quint32(sampleRate));
    Put32(out, quint32(sampleRate) * quint32(blockAlign()));
    Put16(out, quint16(blockAlign()));
    Put16(out, quint16(bitsPerSample));
    // The non-PCM tags end with an extra-size field of 0.
    if (FmtBytes(formatTag) > 16)
        Put16(out, 0);
    Put(out, "data");
    Put32(out, large ? quint32(RiffLimit) : quint32(dataBytes));
    return out;
}

// Only the bytes in start are walked. The data chunk must come after a valid fmt chunk and lie
// within those bytes.
bool WavHeader::Parse(const QByteArray &start, Found *found, QString *error)
{
    auto fail = [error](const char *why) {
        if (error)
            *error = Tr(why);
        return false;
    };
    if (start.size() < 12 || start.mid(8, 4) != "WAVE")
        return fail("The file is not a WAV file.");
    const bool rf64 = start.startsWith("RF64");
    if (!rf64 && !start.startsWith("RIFF"))
        return fail("The file is not a WAV file.");
    *found = Found{};
    qint64 ds64Data = -1;
    bool haveFormat = false;
    qint64 at = 12;
    while (at + 8 <= start.size()) {
        const QByteArray id = start.mid(at, 4);
        const qint64 bytes = Get32(start, at + 4);
        const qint64 body = at + 8;
        // A 28-byte JUNK or ds64 first chunk means the header can be rewritten as RF64 in place.
        if (at == 12 && (id == "JUNK" || id == "ds64") && bytes == Ds64Bytes)
            found->hasRoom = true;
        // The data size follows the 8-byte RIFF size in ds64.
        if (id == "ds64" && bytes >= 24 && body + 24 <= start.size())
            ds64Data = qint64(Get64(start, body + 8));
        if (id == "fmt " && bytes >= 16 && body + 16 <= start.size()) {
            WavHeader &h = found->header;
            h.formatTag = Get16(start, body);
            h.channels = Get16(start, body + 2);
            h.sampleRate = qint32(Get32(start, body + 4));
            h.bitsPerSample = Get16(start, body + 14);
            // An extensible format names its tag in the first bytes of its sub-format.
            if (h.formatTag == 0xFFFE && bytes >= 40 && body + 26 <= start.size())
                h.formatTag = Get16(start, body + 24);
            haveFormat = h.isValid();
        }
        if (id == "data") {
            if (!haveFormat)
                return fail("The file has no usable wave format.");
            found->dataOffset = body;
            // An RF64 data chunk whose size field is 0xFFFFFFFF takes its real size from ds64.
            found->dataBytes = rf64 && bytes == RiffLimit && ds64Data >= 0 ? ds64Data : bytes;
            return true;
        }
        // Chunk bodies are padded to an even length.
        at = body + bytes + (bytes & 1);
    }
    return fail("The file has no sound chunk.");
}
