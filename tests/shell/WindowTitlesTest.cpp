// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// The titles an X display shows on the windows are exactly the windows' own: nothing of the
// toolkit's appended, and an empty title stays empty. Runs under xvfb-run on the xcb platform,
// where the toolkit makes the titles the window manager reads.
#include "ProgramUnderTest.h"
#include "converter/ui/TFrmConvert.h"
#include "converter/ui/TFrmFilePool.h"
#include "converter/ui/TFrmProgress.h"
#include "dialogs/ui/TFrmAbout.h"
#include "dialogs/ui/TFrmOptions.h"
#include "dialogs/ui/TFrmTextInput.h"
#include "playlist/ui/TFrmPlayList.h"
#include "shell/ui/WindowTitles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
// The window's title as X clients read it from a property (_NET_WM_NAME, WM_NAME), or a text
// saying why there is none.
QString displayedTitle(const QWidget *window, const QString &property)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(window->winId()), QStringLiteral("-notype"), property});
    if (!xprop.waitForFinished(5000) || xprop.exitCode() != 0)
        return QStringLiteral("<xprop failed: %1>").arg(QString::fromLocal8Bit(xprop.readAllStandardError()));
    // NAME = "title", or NAME = with nothing after it for an empty one.
    const QString out = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
    if (out == property + QStringLiteral(" ="))
        return QString();
    const QString prefix = property + QStringLiteral(" = \"");
    if (!out.startsWith(prefix) || !out.endsWith(QLatin1Char('"')))
        return QStringLiteral("<%1>").arg(out);
    return out.mid(prefix.size(), out.size() - prefix.size() - 1).replace(QStringLiteral("\\\""), QStringLiteral("\""));
}

// Waits until the display shows the expected title for window in both properties (the toolkit
// sends it on its own time) and returns what it shows, both properties when they differ.
QString titleOnDisplay(const QWidget *window, const QString &expected)
{
    QString shown;
    WaitFor(
        [&] {
            const QString net = displayedTitle(window, QStringLiteral("_NET_WM_NAME"));
            const QString old = displayedTitle(window, QStringLiteral("WM_NAME"));
            shown = net == old ? net : net + QStringLiteral(" | ") + old;
            return shown == expected;
        },
        2000);
    return shown;
}

class WindowTitles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run me under xvfb-run";
        NameTheApplication();
    }
};

TEST_F(WindowTitles, EveryWindowShowsItsOwnTitleInEveryLanguage)
{
    for (const char *language : {"English", "Deutsch", "Francais"}) {
        SCOPED_TRACE(language);
        ProgramUnderTest p(language);
        TFrmMain *main = p.main.get();
        ASSERT_TRUE(WaitFor([&] { return main->firstShowingDone(); }));
        // A maximized document adds its own title in brackets, as multiple-document frames do.
        EXPECT_TRUE(main->windowTitle().startsWith(QStringLiteral("Pellmore Wavorin")));
        EXPECT_EQ(titleOnDisplay(main, main->windowTitle()), main->windowTitle());
        for (QWidget *window : std::initializer_list<QWidget *>{main->FrmOptions(), main->FrmConvert(),
                                                               main->FrmFilePool(), main->FrmProgress(),
                                                               main->FrmPlayList(), main->FrmAbout(),
                                                               main->FrmTextInput()}) {
            window->show();
            EXPECT_FALSE(window->windowTitle().isEmpty()) << window->objectName().toStdString();
            EXPECT_EQ(titleOnDisplay(window, window->windowTitle()), window->windowTitle())
                << window->objectName().toStdString();
            window->close();
        }
        EXPECT_EQ(main->FrmConvert()->windowTitle(),
                  "Pellmore Wavorin - " + main->LookupText("FrmConv.Caption", "Audio converter"));
    }
}

// The only message shown before the language is known, the failed tool check, has no title.
TEST_F(WindowTitles, MessageBeforeTheLanguageHasAnEmptyTitle)
{
    TestInstallation inst({QStringLiteral("bin/lame")});
    QString shown = QStringLiteral("<no message>");
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (!box || !box->isVisible())
                continue;
            poll.stop();
            shown = titleOnDisplay(box, QString());
            box->findChild<QAbstractButton *>(QStringLiteral("OK"))->click();
            return;
        }
    });
    poll.start();
    TFrmMain main(inst.programFolder(), {});
    main.show();
    ASSERT_TRUE(WaitFor([&] { return !main.isVisible(); }));
    EXPECT_EQ(shown, QString());
}
} // namespace
