// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "audio/SoundLevels.h"

#include "audio/SoundFiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Peaks are kept as fixed-point integers so that a plain integer compare on the atomics finds the
// larger one; full scale 1.0 is stored as 16777216, which fits in 32 bits.
constexpr float Scale = float(1 << 24);

// A lock-free maximum. On failure compare_exchange_weak reloads now, and the loop ends once the
// stored value is already at least value or the swap went through.
void Raise(std::atomic<quint32> &peak, quint32 value)
{
    quint32 now = peak.load(std::memory_order_relaxed);
    while (value > now && !peak.compare_exchange_weak(now, value, std::memory_order_relaxed)) {
    }
}

// The largest magnitude of each channel, as a part of full scale.
template <typename Sample, typename Magnitude>
void Peaks(const char *data, qint64 frames, int channels, float full, Magnitude magnitude, float *out)
{
    for (int c = 0; c < channels; ++c)
        out[c] = 0;
    const qint64 samples = frames * channels;
    // i advances inside the inner loop, so sample i belongs to channel i % channels.
    for (qint64 i = 0; i < samples;) {
        for (int c = 0; c < channels; ++c, ++i) {
            Sample s;
            // Copying out of the char buffer avoids reading a Sample from a misaligned address.
            std::memcpy(&s, data + i * qint64(sizeof(Sample)), sizeof(Sample));
            out[c] = std::max(out[c], magnitude(s));
        }
    }
    // Float samples can exceed 1.0, so each channel is capped at full scale.
    for (int c = 0; c < channels; ++c)
        out[c] = std::min(out[c] / full, 1.0f);
}

quint16 Quantize(float peak)
{
    // For example, a peak of 0.5 gives lround(32767.5) = 32768.
    return quint16(std::lround(std::clamp(peak, 0.0f, 1.0f) * 65535.0f));
}

} // namespace

void LevelTap::feed(const char *data, qint64 frames, QAudioFormat::SampleFormat format, int channels)
{
    // Channels beyond MaxChannels are not measured.
    channels = std::min(channels, MaxChannels);
    if (channels <= 0 || frames <= 0)
        return;
    float peaks[MaxChannels];
    // Only the first channels are looked at; the stride is every channel of the stream.
    switch (format) {
    case QAudioFormat::Int32:
        Peaks<qint32>(data, frames, channels, 2147483648.0f, [](qint32 s) { return std::fabs(float(s)); }, peaks);
        break;
    case QAudioFormat::Float:
        Peaks<float>(data, frames, channels, 1.0f, [](float s) { return std::fabs(s); }, peaks);
        break;
    case QAudioFormat::UInt8:
        // Unsigned 8-bit sound is centred on 128, so a sample of 0 gives 128 / 128 = 1.0.
        Peaks<quint8>(data, frames, channels, 128.0f, [](quint8 s) { return std::fabs(float(int(s) - 128)); }, peaks);
        break;
    default:
        // Negating in int keeps -32768 from overflowing; it becomes 32768, exactly full scale.
        Peaks<qint16>(data, frames, channels, 32768.0f, [](qint16 s) { return float(s < 0 ? -int(s) : int(s)); }, peaks);
        break;
    }
    // Each peak is at most 1.0, so the scaled value is at most 2^24.
    for (int c = 0; c < channels; ++c)
        Raise(m_peaks[size_t(c)], quint32(peaks[c] * Scale));
    // The count is published after the peaks with release ordering, which take pairs with its
    // acquire load.
    m_channels.store(channels, std::memory_order_release);
}

int LevelTap::take(float *peaks, int max)
{
    // exchange(0) clears each peak as it is read, so the next take reports only what arrived
    // since. Before any feed the count is 0, so nothing is read.
    const int channels = std::min(m_channels.load(std::memory_order_acquire), max);
    for (int c = 0; c < channels; ++c)
        peaks[c] = float(m_peaks[size_t(c)].exchange(0, std::memory_order_relaxed)) / Scale;
    return channels;
}

// ---------------------------------------------------------------------------------------------

void MeterState::update(const float *peaks, int channels, qint64 nowMs)
{
    m_channels = std::min(channels, LevelTap::MaxChannels);
    m_now = nowMs;
    for (int c = 0; c < m_channels; ++c) {
        const size_t i = size_t(c);
        const float peak = std::clamp(peaks[c], 0.0f, 1.0f);
        // The bar falls smoothly rather than flickering between ticks.
        m_level[i] = std::max(peak, m_level[i] * 0.7f);
        // The hold moves up on a new maximum. Once it has stood longer than HoldMs, it drops to
        // the current bar instead.
        if (peak >= m_hold[i] || nowMs - m_holdSince[i] > HoldMs) {
            m_hold[i] = std::max(peak, m_level[i]);
            m_holdSince[i] = nowMs;
        }
        // Any tick at or above ClipLevel keeps the sign lit until ClipMs after that tick.
        if (peak >= ClipLevel)
            m_clipUntil[i] = nowMs + ClipMs;
    }
}

void MeterState::reset()
{
    m_level.fill(0);
    m_hold.fill(0);
    // Zeroed clip times are never later than m_now, so clipped() turns false right away.
    m_clipUntil.fill(0);
}

// ---------------------------------------------------------------------------------------------

Waveform::Waveform(int rate) : m_rate(std::max(rate, 1)), m_perColumn(std::max(rate / 100, 1))
{
}

// The peak is quantized once and given to every column the frames touch. With 441 frames per
// column, 400 already in the last one and 100 added, 41 frames go there and 59 start a new column.
void Waveform::add(float peak, qint64 frames)
{
    const quint16 q = Quantize(peak);
    while (frames > 0) {
        if (m_columns.empty() || m_inLast == m_perColumn) {
            // Folding before the push keeps the column count at or below MaxColumns.
            if (m_columns.size() == size_t(MaxColumns))
                fold();
            m_columns.push_back(0);
            m_inLast = 0;
        }
        const qint64 n = std::min(frames, m_perColumn - m_inLast);
        m_columns.back() = std::max(m_columns.back(), q);
        m_inLast += n;
        m_frames += n;
        frames -= n;
    }
}

// After a fold the last column counts as full, so the next add starts a fresh column of the
// doubled length.
void Waveform::fold()
{
    // Only ever called with every column full: pairs become one column of twice the length.
    const size_t half = m_columns.size() / 2;
    for (size_t i = 0; i < half; ++i)
        m_columns[i] = std::max(m_columns[2 * i], m_columns[2 * i + 1]);
    m_columns.resize(half);
    m_perColumn *= 2;
    m_inLast = m_perColumn;
}

float Waveform::peakBetween(qint64 a, qint64 b) const
{
    if (m_columns.empty() || b <= a)
        return 0;
    // b is exclusive, hence b - 1. With 441 frames per column, a = 0 and b = 882 cover columns 0
    // and 1. Frames past the end map to the last column.
    const qint64 first = std::clamp<qint64>(a / m_perColumn, 0, qint64(m_columns.size()) - 1);
    const qint64 last = std::clamp<qint64>((b - 1) / m_perColumn, first, qint64(m_columns.size()) - 1);
    quint16 peak = 0;
    for (qint64 i = first; i <= last; ++i)
        peak = std::max(peak, m_columns[size_t(i)]);
    return float(peak) / 65535.0f;
}

namespace {
// Reads blocks of samples of one kind and adds them column by column.
template <typename Sample, typename Read, typename Magnitude>
bool Stream(Waveform &out, int channels, float full, Read read, Magnitude magnitude,
            const std::atomic<bool> *cancel)
{
    // The buffer holds 65536 frames of every channel.
    const qint64 blockFrames = 1 << 16;
    std::vector<Sample> block(size_t(blockFrames * channels));
    for (;;) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            return false;
        const qint64 got = read(block.data(), blockFrames);
        // A read of zero or fewer frames ends the pass with success.
        if (got <= 0)
            return true;
        qint64 at = 0;
        while (at < got) {
            // Up to the end of the column being filled.
            const qint64 room = out.framesPerColumn() - (out.frames() % out.framesPerColumn());
            const qint64 n = std::min(room, got - at);
            float peak = 0;
            const Sample *p = block.data() + at * channels;
            for (qint64 i = 0, end = n * channels; i < end; ++i)
                peak = std::max(peak, magnitude(p[i]));
            out.add(peak / full, n);
            at += n;
        }
    }
}
} // namespace

bool Waveform::Build(const QString &path, Waveform *out, const std::atomic<bool> *cancel, QString *error)
{
    SoundReader reader;
    if (!reader.open(path, error))
        return false;
    const SoundInfo &info = reader.info();
    *out = Waveform(info.sampleRate);
    // 16-bit WAV files are read as integers scaled by 32768; everything else is read as floats
    // whose full scale is 1.0.
    const bool shorts = SoundFiles::CaptureSampleFormat(info.format) == QAudioFormat::Int16
                        && SoundFiles::IsWavContainer(info.format);
    if (shorts) {
        return Stream<short>(
            *out, info.channels, 32768.0f,
            [&reader](short *to, qint64 n) { return reader.readShort(to, n); },
            [](short s) { return float(s < 0 ? -int(s) : int(s)); }, cancel);
    }
    return Stream<float>(
        *out, info.channels, 1.0f, [&reader](float *to, qint64 n) { return reader.readFloat(to, n); },
        [](float s) { return std::fabs(s); }, cancel);
}
