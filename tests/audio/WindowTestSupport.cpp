// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "WindowTestSupport.h"

#include "audio/MediaDevice.h"
#include "dialogs/ui/TFrmTextInput.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

// Polls every 10 ms for the text input window to become the active modal widget, because its modal
// loop blocks the code that opened it and the answer must come from the event loop.
TextInputAnswer::TextInputAnswer(const QString &text, const QString &button)
{
    auto *timer = new QTimer;
    m_poller.reset(timer);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [this, timer, text, button] {
        auto *input = qobject_cast<TFrmTextInput *>(QApplication::activeModalWidget());
        if (!input || !input->isVisible())
            return;
        // Stopping first keeps a later tick from answering the same window a second time.
        timer->stop();
        m_title = input->windowTitle();
        m_prompt = input->LblValue->text();
        m_value = input->EdtValue->text();
        // A null text leaves the edit box as shown, while an empty one clears it.
        if (!text.isNull())
            input->EdtValue->setText(text);
        m_answered = true;
        QPushButton *target = input->findChild<QPushButton *>(button);
        // The click waits one event loop turn with input as context, so it is dropped if the
        // window is gone by then; with no such button, the window is closed.
        QTimer::singleShot(0, input, [input, target] {
            if (target)
                target->click();
            else
                input->close();
        });
    });
    timer->start();
}

TextInputAnswer::~TextInputAnswer() = default;

void ProgramFixture::SetUp()
{
    qputenv("WAVORIN_AUDIO", "virtual");
    startProgram();
}

void ProgramFixture::startProgram()
{
    main = std::make_unique<TFrmMain>(inst.programFolder(), QStringList());
    main->show();
    ASSERT_EQ(main->documentWindows().size(), 1);
}

void ProgramFixture::TearDown()
{
    closeProgram();
}

void ProgramFixture::closeProgram()
{
    if (!main || !main->isVisible())
        return;
    // Six No answers are queued, one for each Save changes question closing may raise.
    ModalAnswer no({"No", "No", "No", "No", "No", "No"});
    main->close();
}

qint64 SoundMs(const QString &path)
{
    const ReadSound sound = ReadBack(path, false);
    // 88200 frames at 44100 Hz give 2000 ms, and a sample rate of 0 gives 0 rather than a division
    // by zero.
    return sound.sampleRate ? sound.frames * 1000 / sound.sampleRate : 0;
}

TFrmAudio *OpenInDocument(TFrmMain &main, const QString &path)
{
    // The program's own Open, after its dialog.
    EXPECT_TRUE(main.OpenFile(path)) << path.toStdString();
    return main.activeDocument();
}

PositionSpan::PositionSpan(TFrmAudio *d)
{
    // With d as context, the connection ends with the window, and position 0 is ignored.
    QObject::connect(d->TrbPosition, &QSlider::valueChanged, d, [this](int v) {
        if (v > 0) {
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
    });
}
