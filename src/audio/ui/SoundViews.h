// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include "audio/SoundLevels.h"
#include "presentation/SoundPalette.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <memory>

class QSlider;

/// A document's level meter: one bar per channel with its peak hold, and a clipping sign at
/// its end. Fed by the document's timers; draws in the theme's colours.
class LevelMeterView : public QWidget
{
public:
    explicit LevelMeterView(QWidget *parent);
    void setPalette(const SoundPalette &palette);
    /// One tick's peaks; channels 0 clears the meter.
    void showLevels(const float *peaks, int channels, qint64 nowMs);
    const MeterState &state() const { return m_state; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    MeterState m_state;
    SoundPalette m_colours;
};

/// A document's waveform over the theme's background picture, with the start and end markers
/// and the play position of its bars. It grows from the recording timer's peaks while the
/// document records, and is built from the file in the background otherwise. A click sets the
/// position bar, as moving the bar does.
class WaveformView : public QWidget
{
public:
    /// position, start and end: the document's position bar and marker bars.
    WaveformView(QWidget *parent, QSlider *position, QSlider *start, QSlider *end);
    ~WaveformView() override;
    void setPalette(const SoundPalette &palette);

    /// Starts an empty waveform for a recording at rate.
    void startLive(int rate);
    /// Adds the peak of the sound recorded up to lengthMs.
    void addLive(float peak, qint64 lengthMs);
    /// Builds the waveform of path, a sound of lengthMs, in the background; an empty path shows
    /// none. The waveform shown stays when it is of the same file and length.
    void showFile(const QString &path, qint64 lengthMs);
    /// Whether a background build is running.
    bool building() const { return m_job != nullptr; }
    const Waveform &waveform() const { return m_wave; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    struct Job;
    void cancel();
    qint64 spanMs() const;
    int xOf(qint64 ms) const;
    /// Repaints the strip of the view between two times.
    void updateStrip(qint64 fromMs, qint64 toMs);

    static constexpr qint64 LiveSpanMs = 30000;

    QSlider *m_position;
    QSlider *m_start;
    QSlider *m_end;
    SoundPalette m_colours;
    Waveform m_wave;
    bool m_live = false;
    qint64 m_liveSpanMs = LiveSpanMs;
    int m_shownPosition = 0;
    QPixmap m_background;
    qint64 m_backgroundKey = 0;
    QString m_shownPath;
    qint64 m_shownMs = -1;
    std::shared_ptr<Job> m_job;
};
