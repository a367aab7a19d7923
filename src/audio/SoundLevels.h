// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QAudioFormat>
#include <QString>

#include <array>
#include <atomic>
#include <vector>

/// The peak level of each channel of the sound passing a point (the capture hub, a player),
/// gathered where the samples pass and taken by the user-interface side. Levels are 0 to 1 of
/// full scale. feed() runs on an audio thread, take() on another; neither locks or allocates.
class LevelTap
{
public:
    static constexpr int MaxChannels = 8;

    /// Takes in frames of interleaved samples in format.
    void feed(const char *data, qint64 frames, QAudioFormat::SampleFormat format, int channels);
    /// The peak of each channel since the last take (up to max channels, into peaks); returns
    /// the channel count, 0 before any sound.
    int take(float *peaks, int max);

private:
    std::array<std::atomic<quint32>, MaxChannels> m_peaks{}; // level * 2^24
    std::atomic<int> m_channels{0};
};

/// What a level meter shows of the peaks it is given at its ticks: the level of each channel,
/// a peak hold that stays for a while and then falls, and a clipping sign that stays lit for
/// a while after a sample reached full scale.
class MeterState
{
public:
    static constexpr qint64 HoldMs = 1500;
    static constexpr qint64 ClipMs = 2000;
    /// A sample at or above this part of full scale has clipped (the largest 16-bit value).
    static constexpr float ClipLevel = 32767.0f / 32768.0f;

    /// Takes in one tick's peaks at time nowMs.
    void update(const float *peaks, int channels, qint64 nowMs);
    /// Everything falls back to silence (the document stopped).
    void reset();

    int channels() const { return m_channels; }
    float level(int channel) const { return m_level[size_t(channel)]; }
    float hold(int channel) const { return m_hold[size_t(channel)]; }
    bool clipped(int channel) const { return m_clipUntil[size_t(channel)] > m_now; }

private:
    int m_channels = 0;
    qint64 m_now = 0;
    std::array<float, LevelTap::MaxChannels> m_level{};
    std::array<float, LevelTap::MaxChannels> m_hold{};
    std::array<qint64, LevelTap::MaxChannels> m_holdSince{};
    std::array<qint64, LevelTap::MaxChannels> m_clipUntil{};
};

/// A sound's waveform as the peak level of consecutive stretches (columns), all channels
/// together. It grows as sound is added; past MaxColumns, pairs of columns are merged, so its
/// memory stays the same however long the sound is.
class Waveform
{
public:
    static constexpr int MaxColumns = 1 << 16;

    /// A waveform of sound at rate, with columns of a hundredth of a second to start with.
    explicit Waveform(int rate = 44100);

    /// Adds the peak (0 to 1) of frames more frames.
    void add(float peak, qint64 frames);
    qint64 frames() const { return m_frames; }
    int rate() const { return m_rate; }
    /// Frames one column stands for.
    qint64 framesPerColumn() const { return m_perColumn; }
    /// The peaks of the columns, 0 to 1 as 0 to 65535; the last one may be partly filled.
    const std::vector<quint16> &columns() const { return m_columns; }
    /// The highest peak among the columns from frame a up to frame b, 0 to 1.
    float peakBetween(qint64 a, qint64 b) const;

    /// Reads a sound file in one streaming pass into a waveform. False with a reason when the
    /// file cannot be read, or without one when cancel became true on the way.
    static bool Build(const QString &path, Waveform *out, const std::atomic<bool> *cancel, QString *error);

private:
    void fold();

    int m_rate;
    qint64 m_perColumn;
    qint64 m_frames = 0;
    qint64 m_inLast = 0; // frames in the last column
    std::vector<quint16> m_columns;
};
