// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include "audio/WavHeader.h"

#include <QAudioFormat>
#include <QString>

#include <memory>

struct sf_private_tag;

/// What a sound file holds: frame count, rate, channels and libsndfile's format code.
struct SoundInfo
{
    qint64 frames = 0;
    int sampleRate = 0;
    int channels = 0;
    int format = 0;

    bool isValid() const { return sampleRate > 0 && channels > 0; }
    /// Length in milliseconds, rounded down.
    qint64 lengthMs() const { return framesToMs(frames); }
    qint64 framesToMs(qint64 count) const;
    /// The first frame at or after ms; converting it back with framesToMs gives ms again.
    qint64 msToFrames(qint64 ms) const;
};

/// Reads a sound file through libsndfile (WAV, RF64, MP3, OGG, FLAC, AIFF, AU, ...).
/// Only the header is read on open; samples are read as they are asked for.
class SoundReader
{
public:
    SoundReader();
    ~SoundReader();
    SoundReader(const SoundReader &) = delete;
    SoundReader &operator=(const SoundReader &) = delete;

    /// False with a reason in error when the file is missing or not a sound libsndfile reads.
    bool open(const QString &path, QString *error);
    void close();
    const SoundInfo &info() const { return m_info; }
    bool seek(qint64 frame);
    /// Reads up to count frames as interleaved floats; returns the frames read (0 at the end).
    qint64 readFloat(float *frames, qint64 count);
    /// The same as 16-bit integers.
    qint64 readShort(short *frames, qint64 count);

private:
    sf_private_tag *m_file = nullptr;
    SoundInfo m_info;
};

/// A recording being written to disk while it comes in. The file is a plain WAV with the wave
/// format's own tag while it is under 4 GB and turns RF64 beyond (WavHeader); its header is
/// brought up to date on request, so the file is playable at any time up to its last update.
/// While it is open the file holds a shared lock (flock), by which other programs see that it
/// is in use. Used by one thread at a time.
class RecordingWriter
{
public:
    ~RecordingWriter();
    RecordingWriter(const RecordingWriter &) = delete;
    RecordingWriter &operator=(const RecordingWriter &) = delete;

    /// Creates path (which must not exist) for sound of the given rate and channels with
    /// libsndfile's subtype; samples are handed over in sampleFormat. Null with a reason on
    /// failure, among them a disk without room for the header or for a second of sound (then
    /// no file is left behind).
    static std::unique_ptr<RecordingWriter> create(const QString &path, int sampleRate, int channels,
                                                   int subtype, QAudioFormat::SampleFormat sampleFormat,
                                                   QString *error);

    /// Appends count interleaved frames; false with a reason (disk full, ...) when not all of
    /// them reached the file.
    bool write(const void *frames, qint64 count, QString *error);
    /// Makes the header describe every frame written so far.
    void updateHeader();
    /// Writes the final header and closes the file; false when that failed.
    bool finish(QString *error);

    qint64 frames() const { return m_frames; }
    const QString &path() const { return m_path; }
    int sampleRate() const { return m_sampleRate; }

    /// File state behind libsndfile's virtual I/O; public for the callbacks only.
    struct Io;

private:
    RecordingWriter() = default;

    std::unique_ptr<Io> m_io;
    sf_private_tag *m_file = nullptr;
    QString m_path;
    int m_sampleRate = 0;
    int m_channels = 0;
    QAudioFormat::SampleFormat m_sampleFormat = QAudioFormat::Int16;
    WavHeader m_header;
    qint64 m_frames = 0;
};

namespace SoundFiles {
/// The sample format a recording in a file of this libsndfile format is captured in, chosen so
/// that the samples reach the file unchanged.
QAudioFormat::SampleFormat CaptureSampleFormat(int format);
/// The subtype a recording of a file of this format is written with: the file's own where RF64
/// can hold it, 16-bit PCM otherwise.
int RecordingSubtype(int format);
/// Whether the file's container is WAV (plain, extensible or RF64).
bool IsWavContainer(int format);

/// A new hidden name beside document for a recording of it, unique within this process.
QString SideFileName(const QString &document);

/// Takes a shared lock on path for as long as the returned descriptor is open (-1 when the
/// file cannot be opened): a side file so held is in use, and no other program offers it back.
int HoldFile(const QString &path);
/// Lets go of a file held by HoldFile and sets fd to -1.
void ReleaseFile(int &fd);

/// Moves the finished file from onto to, replacing to only once the whole file is there (a
/// rename in the same file system, otherwise a copy that takes the name when complete).
bool Commit(const QString &from, const QString &to, QString *error);
/// Whether a finished recording may replace target: it must be a sound file that can be
/// read, and it must hold sound unless target holds none either. False with a reason when
/// committing it would leave target worse off than it is.
bool RecordingMayReplace(const QString &recording, const QString &target, QString *error);
/// Writes the sound of source to target as WAV: WAV files byte for byte, other types decoded.
/// The target is replaced only when the new file is complete.
bool WriteWav(const QString &source, const QString &target, QString *error);
/// Whether both names lead to the same file.
bool SameFile(const QString &a, const QString &b);
}
