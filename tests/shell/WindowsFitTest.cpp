// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// Every window shows its captions whole, in every shipped language, with the designed font and
// with one half as large again, at its smallest size.
#include "CaptionFit.h"
#include "ProgramUnderTest.h"
#include "audio/ui/TFrmAudio.h"
#include "converter/ui/TFrmConvert.h"
#include "converter/ui/TFrmFilePool.h"
#include "converter/ui/TFrmProgress.h"
#include "dialogs/ui/TFrmAbout.h"
#include "dialogs/ui/TFrmOptions.h"
#include "dialogs/ui/TFrmTextInput.h"
#include "playlist/ui/TFrmPlayList.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {
// The window at its smallest size, as far as its owner lets it shrink.
QStringList cutAtSmallest(QWidget *window, const QStringList &mayBeCut = {})
{
    window->resize(1, 1);
    QTest::qWait(20);
    return CutCaptions(window, mayBeCut);
}

// Runs look on the first modal window that check() opens, then closes that window.
QStringList cutInModal(const std::function<void()> &open, const std::function<QStringList(QWidget *)> &look)
{
    QStringList cut{QStringLiteral("no window came up")};
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(WaitFor([] { return QApplication::activeModalWidget() != nullptr; }));
        QWidget *window = QApplication::activeModalWidget();
        QTest::qWait(20);
        cut = look(window);
        window->close();
    });
    open();
    return cut;
}

class WindowsFit : public ::testing::TestWithParam<std::tuple<QByteArray, FontCase>>
{
protected:
    void SetUp() override
    {
        program = std::make_unique<ProgramUnderTest>(std::get<0>(GetParam()), std::get<1>(GetParam()).settings);
        ASSERT_TRUE(WaitFor([this] { return program->main->firstShowingDone(); }));
        ASSERT_TRUE(WaitFor([this] { return program->main->activeDocument() != nullptr; }));
        // The arrangement the texts and the font ask for is made when the loop runs.
        QTest::qWait(20);
    }
    TFrmMain *main() const { return program->main.get(); }

    std::unique_ptr<ProgramUnderTest> program;
};

TEST_P(WindowsFit, MainWindowAndDocument)
{
    // Both marker panels shown, so their captions are checked too.
    main()->MenStartPos->trigger();
    main()->MenEndPos->trigger();
    EXPECT_EQ(cutAtSmallest(main()), QStringList());
    TFrmAudio *document = main()->activeDocument();
    ASSERT_TRUE(document->PnlStartPos->isVisible());
    EXPECT_EQ(CutCaptions(document), QStringList());
}

TEST_P(WindowsFit, Dialogs)
{
    for (QWidget *window : std::initializer_list<QWidget *>{main()->FrmOptions(), main()->FrmConvert(),
                                                           main()->FrmFilePool(), main()->FrmProgress(),
                                                           main()->FrmAbout()}) {
        SCOPED_TRACE(window->objectName().toStdString());
        window->show();
        QTest::qWait(20);
        EXPECT_EQ(cutAtSmallest(window), QStringList());
        window->close();
    }
}

TEST_P(WindowsFit, PlayList)
{
    TFrmPlayList *list = main()->FrmPlayList();
    list->show();
    // A long file name gives way to the times beside it.
    EXPECT_EQ(cutAtSmallest(list, {QStringLiteral("LblFileName")}), QStringList());
    list->close();
}

TEST_P(WindowsFit, MarkerInputAsTheDocumentAsksIt)
{
    main()->MenStartPos->trigger();
    TFrmAudio *document = main()->activeDocument();
    const QStringList cut = cutInModal([document] { document->BtnStartPos->click(); },
                                       [](QWidget *window) { return CutCaptions(window); });
    EXPECT_EQ(cut, QStringList());
    EXPECT_TRUE(main()->FrmTextInput()->LblValue->text().endsWith(QStringLiteral("(0 - 0)")));
}

TEST_P(WindowsFit, MessageDialogWithEveryTranslatedButton)
{
    const QStringList cut = cutInModal(
        [this] {
            main()->ShowMessageDialog(QStringLiteral("Question"), DialogKind::Confirmation,
                                      DialogButton::Yes | DialogButton::No | DialogButton::YesToAll
                                          | DialogButton::NoToAll | DialogButton::Cancel);
        },
        [](QWidget *window) { return CutCaptions(window); });
    EXPECT_EQ(cut, QStringList());
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowsFit,
                         ::testing::Combine(::testing::ValuesIn(ShippedLanguages()), ::testing::ValuesIn(FontCases())),
                         [](const ::testing::TestParamInfo<WindowsFit::ParamType> &info) {
                             QByteArray name = std::get<0>(info.param) + '_' + std::get<1>(info.param).name;
                             name.replace(' ', '_').replace('.', '_');
                             return name.toStdString();
                         });
} // namespace
