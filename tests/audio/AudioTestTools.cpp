// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "AudioTestTools.h"

#include <QDir>
#include <QFile>

#include <sndfile.h>

#include <cmath>

bool MakeSound(const QString &path, qint64 frames, int rate, int channels, int format,
               const std::function<double(qint64)> &sample)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format ? format : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file)
        return false;
    std::vector<double> block(size_t(4096) * size_t(channels));
    qint64 done = 0;
    bool ok = true;
    // Frames are written in blocks of at most 4096, and the sample index counts interleaved
    // samples across the whole file, so the second block starts at 4096 × channels.
    while (ok && done < frames) {
        const qint64 n = std::min<qint64>(4096, frames - done);
        for (qint64 i = 0; i < n * channels; ++i)
            block[size_t(i)] = sample ? sample(done * channels + i) : 0.0;
        // A short write ends the loop with ok false.
        ok = sf_writef_double(file, block.data(), n) == n;
        done += n;
    }
    // The file is closed even after a failed write, and success needs both the writes and the
    // close.
    return sf_close(file) == 0 && ok;
}

bool MakeTone(const QString &path, double seconds, double hz, double amplitude, int rate, int channels)
{
    // Frames are truncated: 0.5 s at 44100 Hz gives 22050. Dividing by channels gives each channel
    // of a frame the same value; with 2 channels, i = 3 is frame 1.
    return MakeSound(path, qint64(seconds * rate), rate, channels, 0, [=](qint64 i) {
        const qint64 frame = i / channels;
        return amplitude * std::sin(2.0 * M_PI * hz * double(frame) / rate);
    });
}

ReadSound ReadBack(const QString &path, bool withSamples)
{
    ReadSound r;
    SF_INFO info{};
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file)
        return r;
    r.sampleRate = info.samplerate;
    r.channels = info.channels;
    r.format = info.format;
    r.frames = info.frames;
    if (withSamples) {
        r.samples.resize(size_t(info.frames * info.channels));
        // Samples are read as 16-bit whatever the file's format, with libsndfile converting them.
        r.ok = sf_readf_short(file, r.samples.data(), info.frames) == info.frames;
    } else {
        r.ok = true;
    }
    sf_close(file);
    return r;
}

qint64 CounterBreak(const std::vector<short> &samples)
{
    for (size_t i = 1; i < samples.size(); ++i) {
        // The comparison is made as unsigned 16-bit values, so 32767 followed by -32768 counts as
        // one step: 32767 + 1 = 32768, which is -32768 taken as unsigned.
        if (quint16(samples[i]) != quint16(quint16(samples[i - 1]) + 1))
            return qint64(i);
    }
    // Fewer than two samples also give -1.
    return -1;
}

QStringList HiddenFiles(const QString &folder)
{
    // Only files match; hidden folders are left out.
    return QDir(folder).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
}

ScopedEnv::ScopedEnv(const char *name, const QByteArray &value)
    : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name))
{
    // A null value unsets the variable; the old value and whether it was set are kept for the
    // destructor.
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value);
}

ScopedEnv::~ScopedEnv()
{
    // A variable that was set but empty is put back as empty rather than removed.
    if (m_had)
        qputenv(m_name, m_old);
    else
        qunsetenv(m_name);
}
