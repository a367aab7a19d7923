// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "WindowTestSupport.h"

#include "dialogs/ui/TFrmTextInput.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

TextInputAnswer::TextInputAnswer(const QString &text, const QString &button)
{
    auto *timer = new QTimer;
    m_poller.reset(timer);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [this, timer, text, button] {
        auto *input = qobject_cast<TFrmTextInput *>(QApplication::activeModalWidget());
        if (!input || !input->isVisible())
            return;
        timer->stop();
        m_title = input->windowTitle();
        m_prompt = input->LblValue->text();
        m_value = input->EdtValue->text();
        if (!text.isNull())
            input->EdtValue->setText(text);
        m_answered = true;
        QPushButton *target = input->findChild<QPushButton *>(button);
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
    ModalAnswer no({"No", "No", "No", "No", "No", "No"});
    main->close();
}
