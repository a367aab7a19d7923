// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "audio/ui/SoundViews.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QThreadPool>

#include <algorithm>

LevelMeterView::LevelMeterView(QWidget *parent) : QWidget(parent)
{
    // A translucent background lets the panel picture behind show between the bars.
    setAttribute(Qt::WA_TranslucentBackground);
    // Starts from the palette derived from two null images until the document passes its theme's
    // palette.
    m_colours = SoundPalette::FromTheme(QImage(), QImage());
}

void LevelMeterView::setPalette(const SoundPalette &palette)
{
    m_colours = palette;
    update();
}

void LevelMeterView::showLevels(const float *peaks, int channels, qint64 nowMs)
{
    // A zero or negative channel count clears the meter state; any other count feeds the peaks
    // with the time.
    if (channels <= 0)
        m_state.reset();
    else
        m_state.update(peaks, channels, nowMs);
    update();
}

void LevelMeterView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // At least one row is drawn, so an empty meter still shows a track.
    const int channels = std::max(m_state.channels(), 1);
    const int gap = 2;
    // Example: at a height of 20 with 2 channels, 20/4 = 5, so the clip box is raised to 6 wide.
    // Each bar is (20 - 2) / 2 = 9 high, and the bars are the width less 8.
    const int clipWidth = std::max(height() / (channels * 2), 6);
    const int barWidth = std::max(width() - clipWidth - gap, 1);
    const int barHeight = std::max((height() - gap * (channels - 1)) / channels, 1);
    for (int c = 0; c < channels; ++c) {
        const int y = c * (barHeight + gap);
        painter.fillRect(0, y, barWidth, barHeight, m_colours.track);
        if (c < m_state.channels()) {
            // Level and hold are multiplied by the bar width, so a value of 1 fills the bar.
            painter.fillRect(0, y, int(barWidth * m_state.level(c)), barHeight, m_colours.meter);
            // The 2-pixel hold line is kept inside the bar by capping its left edge at the bar
            // width less 2.
            const int hold = std::min(int(barWidth * m_state.hold(c)), barWidth - 2);
            if (m_state.hold(c) > 0)
                painter.fillRect(hold, y, 2, barHeight, m_colours.hold);
        }
        const bool clipped = c < m_state.channels() && m_state.clipped(c);
        // The clip box is drawn in the track colour when the channel is not clipped, or when the
        // row has no channel in the state.
        painter.fillRect(barWidth + gap, y, clipWidth, barHeight, clipped ? m_colours.clip : m_colours.track);
    }
}

// ---------------------------------------------------------------------------------------------

// A background build; the view forgets it when a newer one starts or the view goes.
struct WaveformView::Job
{
    // Set by the view to stop the build; Build is given its address and reads it.
    std::atomic<bool> cancel{false};
    Waveform result;
    bool ok = false;
};

WaveformView::WaveformView(QWidget *parent, QSlider *position, QSlider *start, QSlider *end)
    : QWidget(parent), m_position(position), m_start(start), m_end(end)
{
    // It paints the background picture itself, from a copy scaled once, so that its 20
    // repaints a second never make the picture below scale again.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_colours = SoundPalette::FromTheme(QImage(), QImage());
    for (QSlider *bar : {m_start, m_end}) {
        connect(bar, &QSlider::valueChanged, this, [this] { update(); });
        connect(bar, &QSlider::rangeChanged, this, [this] { update(); });
    }
    connect(m_position, &QSlider::rangeChanged, this, [this] { update(); });
    // The play position moves 20 times a second: only the strips it leaves and enters repaint.
    connect(m_position, &QSlider::valueChanged, this, [this](int ms) {
        // Only the old and the new position line are repainted, each as a strip a few pixels wide.
        updateStrip(m_shownPosition, m_shownPosition);
        updateStrip(ms, ms);
        m_shownPosition = ms;
    });
}

WaveformView::~WaveformView()
{
    cancel();
}

void WaveformView::setPalette(const SoundPalette &palette)
{
    m_colours = palette;
    update();
}

void WaveformView::cancel()
{
    // The flag stops a running build, and dropping the view's reference makes its queued result be
    // ignored. The pool task holds its own reference, so the Job lives until the task ends.
    if (m_job)
        m_job->cancel = true;
    m_job.reset();
}

void WaveformView::startLive(int rate)
{
    cancel();
    // An empty waveform at the recording's rate.
    m_wave = Waveform(rate);
    m_live = true;
    m_liveSpanMs = LiveSpanMs;
    // A later showFile of the same file builds again instead of keeping the live waveform.
    m_shownPath.clear();
    update();
}

int WaveformView::xOf(qint64 ms) const
{
    const qint64 span = spanMs();
    // Example: a span of 30000 ms at a width of 600 puts 15000 ms at x 300. The result is clamped
    // to the last column, and it is 0 when the span is empty.
    return span > 0 ? int(std::clamp<qint64>(ms * width() / span, 0, std::max(width() - 1, 0))) : 0;
}

void WaveformView::updateStrip(qint64 fromMs, qint64 toMs)
{
    const int a = xOf(fromMs);
    const int b = xOf(toMs);
    // The strip reaches one pixel to the left and two to the right of the range, so a 1-pixel line
    // is covered even when both times are the same.
    update(QRect(std::min(a, b) - 1, 0, std::abs(b - a) + 3, height()));
}

void WaveformView::addLive(float peak, qint64 lengthMs)
{
    if (!m_live)
        return;
    // Adds the frames due by lengthMs that the waveform does not hold yet, all with this tick's
    // peak. Example: at 44100 Hz with 22050 frames held, 1000 ms adds 22050 frames.
    const qint64 frames = lengthMs * m_wave.rate() / 1000 - m_wave.frames();
    if (frames <= 0)
        return;
    // The time the waveform reached before this tick, in milliseconds, for the strip to repaint.
    const qint64 before = m_wave.frames() * 1000 / m_wave.rate();
    m_wave.add(peak, frames);
    // The view spans a fixed time that doubles when the recording reaches its end: between
    // doublings only the new sound's strip repaints.
    if (lengthMs > m_liveSpanMs) {
        // Example: a length of 30001 ms doubles the 30000 ms span to 60000 ms, and the whole view
        // repaints at the new scale.
        while (lengthMs > m_liveSpanMs)
            m_liveSpanMs *= 2;
        update();
        return;
    }
    updateStrip(before, lengthMs);
}

void WaveformView::showFile(const QString &path, qint64 lengthMs)
{
    // Playback that ends by itself stops the document each time: the sound is the same.
    if (!m_live && path == m_shownPath && lengthMs == m_shownMs)
        return;
    m_shownPath = path;
    m_shownMs = lengthMs;
    // The previous build is cancelled before the waveform is emptied, so its result cannot land on
    // the new file.
    cancel();
    m_live = false;
    m_wave = Waveform();
    update();
    if (path.isEmpty())
        return;
    auto job = std::make_shared<Job>();
    m_job = job;
    // The guarded pointer lets the queued result find out whether the view still exists.
    QPointer<WaveformView> view(this);
    // One streaming pass on a pool thread; the result comes back through the event loop.
    QThreadPool::globalInstance()->start([job, path, view] {
        QString ignored;
        job->ok = Waveform::Build(path, &job->result, &job->cancel, &ignored);
        QMetaObject::invokeMethod(view.data(), [job, view] {
            // A result whose job is no longer the view's current one was cancelled or replaced by
            // a newer build, and is dropped.
            if (!view || view->m_job != job)
                return;
            view->m_job.reset();
            // A failed build leaves the empty waveform, and the view repaints all the same.
            if (job->ok)
                view->m_wave = std::move(job->result);
            view->update();
        }, Qt::QueuedConnection);
    });
}

qint64 WaveformView::spanMs() const
{
    // The waveform's own length in milliseconds, or 0 without a rate.
    const qint64 sound = m_wave.rate() > 0 ? m_wave.frames() * 1000 / m_wave.rate() : 0;
    // While recording the view spans a time that grows with the recording; otherwise the
    // document's length.
    return m_live ? m_liveSpanMs : std::max<qint64>(m_position->maximum(), sound);
}

void WaveformView::paintEvent(QPaintEvent *event)
{
    const QRect dirty = event->rect();
    QPainter painter(this);
    painter.setClipRect(dirty);
    const auto *picture = qobject_cast<QLabel *>(parentWidget());
    const QPixmap source = picture ? picture->pixmap() : QPixmap();
    // Without a picture on the parent label the view fills itself with the window colour, since it
    // paints opaque.
    if (source.isNull()) {
        painter.fillRect(rect(), palette().window());
    } else {
        // The scaled copy is remade only when the view's size or the source pixmap, known by its
        // cache key, changes.
        if (m_background.size() != size() || m_backgroundKey != source.cacheKey()) {
            m_background = source.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            m_backgroundKey = source.cacheKey();
        }
        // Only the dirty part of the scaled copy is drawn.
        painter.drawPixmap(dirty, m_background, dirty);
    }
    const qint64 span = spanMs();
    if (span <= 0 || width() <= 0)
        return;
    const int w = width();
    const int mid = height() / 2;
    // Peaks reach 45% of the height above and below the middle, leaving a margin.
    const double half = height() * 0.45;
    const qint64 spanFrames = span * m_wave.rate() / 1000;
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_colours.wave);
    for (int x = std::max(dirty.left(), 0), last = std::min(dirty.right(), w - 1); x <= last; ++x) {
        // Column x covers frames a to b, at least one frame. Example: 30 s at 44100 Hz over 600
        // columns gives 2205 frames per column.
        const qint64 a = spanFrames * x / w;
        const qint64 b = std::max(spanFrames * (x + 1) / w, a + 1);
        // Columns past the frames held stay empty, as the unrecorded part of a live view does.
        if (a >= m_wave.frames())
            break;
        // Every drawn column is at least 1 pixel high above and below the middle, so silence still
        // shows a line.
        const int h = std::max(int(m_wave.peakBetween(a, std::min(b, m_wave.frames())) * half), 1);
        painter.drawRect(x, mid - h, 1, 2 * h);
    }
    // No markers or position line are drawn while recording.
    if (m_live)
        return;
    auto at = [w, span](qint64 ms) { return int(std::clamp<qint64>(ms * w / span, 0, w - 1)); };
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(m_colours.marker, 1, Qt::DashLine));
    // The start marker shows only above 0 and the end marker only below the bar's maximum, so
    // markers at their defaults draw nothing.
    if (m_start->value() > 0)
        painter.drawLine(at(m_start->value()), 0, at(m_start->value()), height());
    if (m_end->value() < m_end->maximum())
        painter.drawLine(at(m_end->value()), 0, at(m_end->value()), height());
    painter.setPen(QPen(m_colours.position, 1));
    painter.drawLine(at(m_position->value()), 0, at(m_position->value()), height());
}

void WaveformView::mousePressEvent(QMouseEvent *event)
{
    const qint64 span = spanMs();
    if (m_live || span <= 0 || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The click's x maps back to milliseconds, the inverse of xOf, clamped to the position bar's
    // range. Setting the bar then takes the same path as moving it by hand.
    m_position->setValue(int(std::clamp<qint64>(qint64(event->position().x()) * span / std::max(width(), 1), 0,
                                                m_position->maximum())));
}
