// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// Sound files for the media device's tests, made and read back with libsndfile.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

/// What a file read back holds: its format and its interleaved 16-bit samples.
struct ReadSound
{
    bool ok = false;
    int sampleRate = 0;
    int channels = 0;
    int format = 0;
    qint64 frames = 0;
    std::vector<short> samples;
};

/// Writes a WAV (or another libsndfile type given by format) of frames frames; sample(i)
/// gives interleaved sample i as a value between -1 and 1.
bool MakeSound(const QString &path, qint64 frames, int rate = 44100, int channels = 2,
               int format = 0, const std::function<double(qint64)> &sample = {});
/// A sine of frequency hz at amplitude, the same in every channel.
bool MakeTone(const QString &path, double seconds, double hz, double amplitude = 0.5,
              int rate = 44100, int channels = 2);
/// Reads a whole file (or only its header when withSamples is false).
ReadSound ReadBack(const QString &path, bool withSamples = true);

/// Index of the first sample at which the virtual card's counter breaks in samples, or -1 when
/// every sample is one more than the one before it (modulo 2^16).
qint64 CounterBreak(const std::vector<short> &samples);

/// Names in folder that start with a dot (the device's side files).
QStringList HiddenFiles(const QString &folder);

/// Sets an environment variable for the life of the object.
class ScopedEnv
{
public:
    ScopedEnv(const char *name, const QByteArray &value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    const char *m_name;
    QByteArray m_old;
    bool m_had;
};
