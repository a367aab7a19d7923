// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "converter/CommandLine.h"
#include "shell/ui/Screenshot.h"
#include "shell/ui/TFrmMain.h"
#include "shell/ui/WindowTitles.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <cstdio>

namespace {
// Prints "painted" once the window's first paint after its first showing is done.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QWidget *window) : QObject(window), m_window(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Paint && !m_reported) {
            m_reported = true;
            // Queued: the paint this event starts is over when it runs.
            QMetaObject::invokeMethod(
                this,
                [] {
                    std::fputs("painted\n", stdout);
                    std::fflush(stdout);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget *m_window;
    bool m_reported = false;
};

void ReportFirstPaint(QWidget *window)
{
    new FirstPaint(window);
}
} // namespace

int main(int argc, char *argv[])
{
    // The command-line converter needs no display, so it must not make a QApplication.
    if (IsConvertCommand(argc, argv)) {
        QCoreApplication app(argc, argv);
        return RunConvertCommand(QCoreApplication::arguments().mid(2),
                                 QCoreApplication::applicationDirPath());
    }

    QApplication app(argc, argv);
    NameTheApplication();
    const QString icon = QApplication::applicationDirPath() + QStringLiteral("/Images/Wavorin.png");
    if (QFileInfo::exists(icon))
        QApplication::setWindowIcon(QIcon(icon));

    TFrmMain main(QApplication::applicationDirPath(), app.arguments().mid(1));
    // For the start-up benchmark: say when the window with its first document has been
    // painted for the first time.
    if (qEnvironmentVariableIsSet("WAVORIN_REPORT_SHOWN"))
        ReportFirstPaint(&main);
    if (qEnvironmentVariableIsSet("WAVORIN_SCREENSHOT"))
        ScreenshotWhenShown(&main, qEnvironmentVariable("WAVORIN_SCREENSHOT"),
                            qEnvironmentVariable("WAVORIN_SCREENSHOT_WINDOW"),
                            qEnvironmentVariable("WAVORIN_SCREENSHOT_FILES").split(QLatin1Char(':'), Qt::SkipEmptyParts));
    main.show();
    return app.exec();
}
