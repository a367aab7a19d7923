// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "audio/DocumentState.h"

#include "QtPrinters.h"

#include <QDateTime>
#include <QSet>
#include <gtest/gtest.h>

namespace {
using M = MediaDevice::Mode;
using S = DocumentState;

// Every row of the play-mode table, with Pause decided by what the device does.
TEST(DocumentState, PlayModeTable)
{
    const struct { int from; DocumentEvent event; M device; int to; } cases[] = {
        {S::Stopped, DocumentEvent::Play, M::Playing, S::Playing},
        {S::Stopped, DocumentEvent::Record, M::Recording, S::Recording},
        {S::Playing, DocumentEvent::Pause, M::Playing, S::Paused},
        {S::Paused, DocumentEvent::Pause, M::Paused, S::Playing},
        {S::Paused, DocumentEvent::Play, M::Playing, S::Playing},
        // Pause never pauses a recording, and does nothing on a stopped device.
        {S::Recording, DocumentEvent::Pause, M::Recording, S::Recording},
        {S::Stopped, DocumentEvent::Pause, M::Stopped, S::Stopped},
        {S::Playing, DocumentEvent::Stop, M::Stopped, S::Stopped},
        {S::Paused, DocumentEvent::Stop, M::Stopped, S::Stopped},
        {S::Recording, DocumentEvent::Stop, M::Stopped, S::Stopped},
        {S::Playing, DocumentEvent::PlaybackEnded, M::Stopped, S::Stopped},
        {S::Stopped, DocumentEvent::Failure, M::NotReady, S::Stopped},
        {S::Recording, DocumentEvent::RecordNext, M::Stopped, S::Stopped},
        {S::Stopped, DocumentEvent::SaveNotice, M::Playing, S::Playing},
        {S::Stopped, DocumentEvent::SaveNotice, M::Recording, S::Recording},
        {S::Stopped, DocumentEvent::SaveNotice, M::Open, S::Stopped},
    };
    for (const auto &c : cases)
        EXPECT_EQ(S::NextPlayMode(c.from, c.event, c.device), c.to)
            << c.from << " event " << int(c.event);
    EXPECT_EQ(S::PauseStepFor(M::Playing), PauseStep::Pause);
    EXPECT_EQ(S::PauseStepFor(M::Paused), PauseStep::Resume);
    EXPECT_EQ(S::PauseStepFor(M::Recording), PauseStep::None);
}

// A paused document plays on from the position bar to the end; otherwise between markers.
TEST(DocumentState, PlayRange)
{
    S state;
    PlayRange range = state.PlayRangeFor(700, 100, 900);
    EXPECT_EQ(range.start, 100);
    EXPECT_EQ(range.end, 900);
    state.PlayMode = S::Paused;
    range = state.PlayRangeFor(700, 100, 900);
    EXPECT_EQ(range.start, 700);
    EXPECT_EQ(range.end, -1);
}

// The playback tick's end rules and percent texts.
TEST(DocumentState, PlaybackTick)
{
    const M P = M::Playing;
    const struct { qint64 length, position, lastEnd; M device; bool idle; const char *percent; bool ended; } cases[] = {
        {0, 0, -1, M::Stopped, true, "", false}, // no length: the tick does nothing
        {99, 0, -1, P, false, "", true},         // under 100 ms: ends at once, no percent
        {150, 150, -1, P, false, "150 %", true}, // short documents can pass 100
        {150, 75, -1, P, false, "75 %", false},
        {10000, 10000, -1, P, false, "100 %", true},
        {10099, 10099, -1, P, false, "100 %", true}, // from 10 s on, 100 at most
        {60000, 30000, 30000, P, false, "50 %", true}, // at the end marker last given
        {60000, 30001, 30000, P, false, "50 %", false},
        {60000, 0, -1, P, false, "0 %", false},
        {60000, 0, -1, M::Paused, false, "0 %", false},
        {60000, 5000, 3000, M::Stopped, false, "8 %", true}, // stopped by itself
    };
    for (const auto &c : cases) {
        S state;
        state.LastEndPos = c.lastEnd;
        const PlaybackTick tick = state.EvaluatePlaybackTick(c.length, c.position, c.device);
        EXPECT_EQ(tick.idle, c.idle) << c.length << "/" << c.position;
        EXPECT_EQ(tick.percent, QString(c.percent)) << c.length << "/" << c.position;
        EXPECT_EQ(tick.ended, c.ended) << c.length << "/" << c.position;
    }
}

// The record timer counts ticks, catching up with ticks a busy machine dropped; the limit is
// whole seconds, 3000 for a text that is no number.
TEST(DocumentState, RecordTickAndLimit)
{
    S state;
    EXPECT_TRUE(state.RecordTick(true, "0", 49));
    EXPECT_EQ(state.RecordedMs, 50);
    EXPECT_FALSE(state.RecordTick(false, "0", 90));
    EXPECT_EQ(state.RecordedMs, 100);
    // Three ticks were lost while the machine was busy.
    EXPECT_FALSE(state.RecordTick(false, "0", 310));
    EXPECT_EQ(state.RecordedMs, 300);
    state.RecordedMs = 1900;
    EXPECT_FALSE(state.RecordTick(true, "2", 1940));
    EXPECT_TRUE(state.RecordTick(true, "2", 1990));
    EXPECT_EQ(state.RecordedMs, 2000);
    EXPECT_EQ(S::RecordLimitSeconds("abc"), 3000);
    EXPECT_EQ(S::RecordLimitSeconds(""), 3000);
    EXPECT_EQ(S::RecordLimitSeconds("45"), 45);
}

// Marker prompts and the values a marker dialog's text gives.
TEST(DocumentState, MarkerTexts)
{
    EXPECT_EQ(S::MarkerPrompt("Select end marker [msec]", 12345, true),
              QString("Select end marker [msec] (0 - 12345)"));
    EXPECT_EQ(S::MarkerPrompt("Select end marker [msec]", 12345, false),
              QString("Select end marker [msec] (0 - 0)"));
    EXPECT_EQ(S::MarkerFromText("500", "500", 0), std::nullopt);
    EXPECT_EQ(S::MarkerFromText("750", "500", 0), std::optional<qint64>(750));
    EXPECT_EQ(S::MarkerFromText("x", "500", 9000), std::optional<qint64>(9000));
    EXPECT_EQ(S::MarkerFromText("", "500", 0), std::optional<qint64>(0));
}

// The automatic name takes all of its parts from one clock reading.
TEST(DocumentState, AutomaticName)
{
    const QDateTime now(QDate(2024, 3, 9), QTime(14, 5, 7));
    EXPECT_EQ(S::AutomaticName("/rec/", "Audio_", now),
              QString("/rec/2024-03-09/Audio_20240309_140507.wav"));
    EXPECT_EQ(S::DateFolder("/rec/", now), QString("/rec/2024-03-09/"));
}

// A taken name gets "_2", "_3", … before its extension.
TEST(DocumentState, FreeName)
{
    QSet<QString> taken;
    auto isTaken = [&](const QString &n) { return taken.contains(n); };
    EXPECT_EQ(S::FreeName("/r/a.wav", isTaken), QString("/r/a.wav"));
    taken << "/r/a.wav";
    EXPECT_EQ(S::FreeName("/r/a.wav", isTaken), QString("/r/a_2.wav"));
    taken << "/r/a_2.wav";
    EXPECT_EQ(S::FreeName("/r/a.wav", isTaken), QString("/r/a_3.wav"));
}

// Record's names: no recording name for an unnamed document, and ".wav" for other types.
TEST(DocumentState, RecordNames)
{
    EXPECT_EQ(S::RecordingName(""), QString());
    EXPECT_EQ(S::RecordingName("untitled.wav"), QString());
    EXPECT_EQ(S::RecordingName("/r/untitled.wav"), QString("/r/untitled.wav"));
    EXPECT_EQ(S::WavDocumentFile("/r/song.mp3"), QString("/r/song.wav"));
    EXPECT_EQ(S::WavDocumentFile("/r/song.WAV"), QString("/r/song.WAV"));
    EXPECT_EQ(S::WavDocumentFile("/r.d/song"), QString("/r.d/song.wav"));
}
} // namespace
