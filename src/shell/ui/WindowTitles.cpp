// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "shell/ui/WindowTitles.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {
xcb_atom_t atomNamed(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// Writes an empty title over the one the toolkit put where X window managers read it. Other
// platforms are left as they are.
void clearDisplayedTitle(QWidget *window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window->windowHandle())
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t utf8 = atomNamed(connection, "UTF8_STRING");
    for (const xcb_atom_t name : {xcb_atom_t(XCB_ATOM_WM_NAME), atomNamed(connection, "_NET_WM_NAME")}) {
        if (name != XCB_ATOM_NONE && utf8 != XCB_ATOM_NONE)
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, name, utf8, 8, 0, "");
    }
    xcb_flush(connection);
}

class EmptyTitle : public QObject
{
public:
    explicit EmptyTitle(QWidget *window)
        : QObject(window)
        , m_window(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The toolkit writes the title when the window is made and whenever it changes.
        if (watched == m_window && (event->type() == QEvent::Show || event->type() == QEvent::WindowTitleChange)
            && m_window->windowTitle().isEmpty() && m_window->testAttribute(Qt::WA_WState_Created))
            clearDisplayedTitle(m_window);
        return false;
    }

private:
    QWidget *m_window;
};
} // namespace

void NameTheApplication()
{
    QGuiApplication::setApplicationName(QStringLiteral("Wavorin"));
}

void KeepEmptyTitle(QWidget *window)
{
    new EmptyTitle(window);
}
