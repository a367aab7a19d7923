// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QObject>
#include <QString>

#include <memory>

class ToolJob;

/// What a look at a sound file found. The length is counted from what the file holds, never
/// taken on trust from a header a tool wrote before it ran out of disk space.
struct AudioCheck
{
    bool readable = false;
    QString reason;     ///< why the file is no readable sound, when it is not
    /// The type found, named as the converter's extensions are, in lower case ("wav", "mp3",
    /// "ogg", "opus", "flac", "aif", "au", "sf", "voc", "mp2", "aac", "asf", "ast", "flv",
    /// "mp4", "mpg", "ra"); M4A counts as "mp4", WMA as "asf"; other containers keep the name
    /// their reader gives them.
    QString type;
    int sampleRate = 0; ///< frames per second
    int channels = 0;
    double seconds = 0; ///< length of the sound
};

/// Looks at the sound in path without decoding it: libmpg123 counts the frames of MP3 and MP2
/// (libsndfile only estimates them from the first frame when the file has no length tag, and
/// trusts a length tag that a cut-off file still carries); libsndfile reads the header of WAV,
/// AIFF, AU, IRCAM, VOC, FLAC, Ogg Vorbis and Opus and must find the last frames where the header
/// says; ffprobe, the program at ffprobe, counts the packets of every other type (AAC, ASF, AST,
/// FLV, M4A, MP4, MPG, RA, WMA, and whatever libsndfile cannot read). Waits for ffprobe as a job
/// (see AudioProbe), at most five minutes, the event loop running. Reports only through the
/// result.
AudioCheck CheckAudioFile(const QString &path, const QString &ffprobe);

/// Checks one file as CheckAudioFile does, without waiting: where ffprobe is needed it runs as
/// a job. The result comes by checked(), always from the event loop, never from within
/// start(). Lives in the user-interface thread.
class AudioProbe : public QObject
{
    Q_OBJECT

public:
    explicit AudioProbe(QObject *parent = nullptr);
    ~AudioProbe() override;

    /// Checks path; a probe checks once.
    void start(const QString &path, const QString &ffprobe);
    /// Ends a running ffprobe at once; the check then finds the file unreadable ("the check
    /// was stopped").
    void stop();
    bool isDone() const { return m_done; }
    const AudioCheck &result() const { return m_result; }
    /// Waits for the result, the event loop running; ffprobe's time limit bounds the wait.
    void waitForChecked();

signals:
    void checked(const AudioCheck &check);

private:
    void deliver(const AudioCheck &check);
    void probed();

    class Reader;
    std::unique_ptr<Reader> m_reader;
    ToolJob *m_job = nullptr;
    QString m_ffprobe;
    QString m_sndfileReason;
    AudioCheck m_result;
    bool m_started = false;
    bool m_done = false;
};

/// Whether a check found the type a file of extension ext (with or without its dot, any
/// letter case) must hold.
bool HoldsType(const AudioCheck &check, const QString &ext);

/// How far, in seconds, the lengths of a source and a conversion of it may differ: 50 ms plus
/// 6144 samples at the lower of their two sample rates. Encoders prime their first frame and pad
/// the last one; types without gapless information (AAC in ADTS, MP2, WMA, AC-3 in RA, MP3
/// without a LAME tag) count those samples as sound. The longest frames here hold 2048 samples,
/// so three cover the priming, the padding and a flushed frame (139 ms at 44100 Hz, 768 ms at
/// 8000 Hz). The 50 ms cover resampling (Opus is always 48000 Hz) and time stamps in whole
/// milliseconds (ASF, FLV, RM).
double LengthTolerance(const AudioCheck &source, const AudioCheck &result);

/// Empty when result is a complete sound of the type of ext as long as source within
/// LengthTolerance; otherwise a short English text of what is wrong with it.
QString ResultProblem(const AudioCheck &source, const AudioCheck &result, const QString &ext);
