// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include "AudioTestTools.h"
#include "ModalAnswer.h"
#include "TestFolders.h"
#include "audio/ui/TFrmAudio.h"
#include "shell/ui/TFrmMain.h"

#include <gtest/gtest.h>

#include <memory>

class QSlider;

/// Writes a silent WAV of ms milliseconds in the recording template's format.
inline bool WriteSilentWav(const QString &path, qint64 ms)
{
    return MakeSound(path, ms * 44100 / 1000);
}

/// The length of a sound file in milliseconds, 0 when it cannot be read.
qint64 SoundMs(const QString &path);

/// The lowest and highest positions above 0 that a document's position bar shows from now on.
class PositionSpan
{
public:
    explicit PositionSpan(TFrmAudio *d);
    int lowest = 1 << 30;
    int highest = 0;
};

/// The document holding path, opened by the program's Open: device open, markers spanning the
/// sound, stopped. A file that is open already is brought to the front.
TFrmAudio *OpenInDocument(TFrmMain &main, const QString &path);

/// Answers the next showing of the text input window as a person would: types text into its
/// edit box (unless text is null) and clicks the named button. Remembers what was shown.
class TextInputAnswer
{
public:
    TextInputAnswer(const QString &text, const QString &button);
    ~TextInputAnswer();

    bool answered() const { return m_answered; }
    QString title() const { return m_title; }
    QString prompt() const { return m_prompt; }
    QString value() const { return m_value; }

private:
    std::unique_ptr<QObject> m_poller;
    bool m_answered = false;
    QString m_title, m_prompt, m_value;
};

/// A started program in a throw-away installation, with the virtual sound card.
class ProgramFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Starts the program in the installation; SetUp does so with the virtual card.
    void startProgram();

    /// Closes the program, answering every "Save changes" question with No.
    void closeProgram();

    TestInstallation inst;
    std::unique_ptr<TFrmMain> main;
};
