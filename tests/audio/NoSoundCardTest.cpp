// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "WindowTestSupport.h"

namespace {
// Runs with no sound server to reach and without the virtual card.
class NoSoundCard : public ProgramFixture
{
protected:
    void SetUp() override
    {
        qunsetenv("WAVORIN_AUDIO");
        qputenv("PULSE_SERVER", "unix:/nonexistent/pulse.sock");
        startProgram();
    }
};

// Without a sound card, Record and Play tell the user so and leave the document stopped.
TEST_F(NoSoundCard, RecordAndPlayFail)
{
    TFrmAudio *d = main->activeDocument();
    {
        ModalAnswer ok({"OK"});
        main->MenRecordClick();
        ASSERT_EQ(ok.seen().size(), 1);
        EXPECT_EQ(ok.seen()[0].text, QString("Recording failed."));
    }
    EXPECT_EQ(d->document().PlayMode, DocumentState::Stopped);
    EXPECT_FALSE(d->document().Modified);

    const QString path = inst.root() + "tone.wav";
    ASSERT_TRUE(WriteSilentWav(path, 1000));
    TFrmAudio *e = OpenInDocument(*main, path);
    {
        ModalAnswer ok({"OK"});
        main->MenPlayClick();
        ASSERT_EQ(ok.seen().size(), 1);
        EXPECT_EQ(ok.seen()[0].text, QString("Playback failed."));
    }
    EXPECT_EQ(e->document().PlayMode, DocumentState::Stopped);
}
} // namespace
