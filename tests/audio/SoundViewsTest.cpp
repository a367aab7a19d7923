// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// The level meter and the waveform of a document window, on the virtual sound card.
#include "WindowTestSupport.h"

#include "audio/MediaDevice.h"
#include "audio/ui/SoundViews.h"

#include <QSlider>
#include <QTest>

namespace {
using SoundViews = ProgramFixture;

// While recording, the meter shows both channels of the virtual card's full-scale signal with
// the clipping sign lit, and the waveform grows; after Stop the waveform is built from the
// take, and a click on it moves the position bar there.
TEST_F(SoundViews, RecordingShowsLevelsAndAGrowingWaveform)
{
    TFrmAudio *d = main->activeDocument();
    main->MenRecordClick();
    ASSERT_TRUE(WaitFor([&] { return d->document().RecordedMs >= 500 && d->PnlMeter->state().channels() == 2; }));
    // The card's counter runs through the whole range once in 0.74 s.
    ASSERT_TRUE(WaitFor([&] { return d->PnlMeter->state().clipped(0) || d->PnlMeter->state().clipped(1); }));
    EXPECT_GT(d->PnlMeter->state().hold(0), 0.9f);
    EXPECT_GT(d->PnlMeter->state().level(0), 0.0f);
    const qint64 before = d->PnlWave->waveform().frames();
    EXPECT_GT(before, 0);
    ASSERT_TRUE(WaitFor([&] { return d->PnlWave->waveform().frames() >= before + 44100 / 4; }));
    EXPECT_GT(d->PnlWave->waveform().peakBetween(0, d->PnlWave->waveform().frames()), 0.9f);

    main->MenStopClick();
    EXPECT_EQ(d->PnlMeter->state().level(0), 0.0f);
    ASSERT_TRUE(WaitFor([&] { return !d->PnlWave->building(); }));
    const qint64 length = d->MdpMedia->length();
    EXPECT_NEAR(double(d->PnlWave->waveform().frames()), double(length) * 44.1, 44.1);

    d->PnlWave->resize(400, 100);
    QTest::mouseClick(d->PnlWave, Qt::LeftButton, {}, QPoint(200, 50));
    EXPECT_NEAR(double(d->TrbPosition->value()), double(length) / 2, double(length) / 100 + 2);
    EXPECT_EQ(d->MdpMedia->position(), d->TrbPosition->value());
}

// While playing, the meter shows the sound's own level, without clipping; the waveform of an
// opened file is built in the background and shows the same level.
TEST_F(SoundViews, PlaybackShowsTheSoundsLevel)
{
    const QString path = inst.root() + QStringLiteral("tone.wav");
    ASSERT_TRUE(MakeTone(path, 3.0, 440, 0.5));
    TFrmAudio *d = OpenInDocument(*main, path);
    ASSERT_TRUE(WaitFor([&] { return !d->PnlWave->building() && d->PnlWave->waveform().frames() == 3 * 44100; }));
    EXPECT_NEAR(d->PnlWave->waveform().peakBetween(0, 3 * 44100), 0.5, 0.01);

    main->MenPlayClick();
    ASSERT_TRUE(WaitFor([&] { return d->PnlMeter->state().level(0) > 0.3f; }));
    EXPECT_LT(d->PnlMeter->state().hold(0), 0.55f);
    EXPECT_FALSE(d->PnlMeter->state().clipped(0));
    main->MenStopClick();
}

} // namespace
