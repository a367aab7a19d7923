// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QByteArray>
#include <QString>

/// The header of a recording's file. Under 4 GB it is a plain WAV header with the wave
/// format's own tag (1 for integer PCM, as the recording template has), so that every reader
/// takes it; a JUNK chunk right after "WAVE" keeps the room of a "ds64" chunk, so the same
/// header turns RF64 in place when the file passes 4 GB. The sound follows the header at once.
struct WavHeader
{
    int formatTag = 1; ///< 1 integer PCM, 3 IEEE float, 6 A-law, 7 mu-law
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;

    /// The header for a libsndfile subtype (SF_FORMAT_PCM_16, ...); an invalid one for a
    /// subtype a plain WAV cannot hold.
    static WavHeader ForSubtype(int subtype, int sampleRate, int channels);

    bool isValid() const { return channels > 0 && sampleRate > 0 && bitsPerSample > 0; }
    int blockAlign() const { return channels * ((bitsPerSample + 7) / 8); }
    /// Bytes of the header: where the sound begins.
    qint64 size() const;
    /// The header describing dataBytes of sound: "RIFF" while the file stays under 4 GB,
    /// "RF64" with its "ds64" chunk beyond.
    QByteArray bytes(qint64 dataBytes) const;

    /// What Parse finds at the start of a file.
    struct Found;
    /// Reads the header of a recording's file from its first bytes, this layout or any plain
    /// WAV whose "data" chunk comes last. False with a reason when it is none.
    static bool Parse(const QByteArray &start, Found *found, QString *error);
};

struct WavHeader::Found
{
    WavHeader header;
    qint64 dataOffset = 0; ///< where the sound begins
    qint64 dataBytes = 0;  ///< what the header says it holds
    bool hasRoom = false;  ///< a JUNK or ds64 chunk of our size right after "WAVE"
};
