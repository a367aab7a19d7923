// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "presentation/ui/CaptionWidth.h"

#include <QEvent>
#include <QLayout>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace {
// A window's layout asks for a new arrangement whenever a caption or the font changed below it;
// by then its own needs are up to date.
class MinimumFollower : public QObject
{
public:
    MinimumFollower(QWidget *window, const QSize &designed)
        : QObject(window)
        , m_window(window)
        , m_designed(designed)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::LayoutRequest && m_window->layout())
            m_window->setMinimumSize(m_designed.expandedTo(m_window->layout()->totalMinimumSize()));
        return false;
    }

private:
    QWidget *m_window;
    QSize m_designed;
};
} // namespace

int CaptionWidth(const QPushButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    // No text in the option: some styles give every captioned button a least width of their own.
    if (button->autoDefault() || button->isDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    QSize contents = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
    if (!button->icon().isNull())
        contents.rwidth() += button->iconSize().width() + 4;
    return button->style()->sizeFromContents(QStyle::CT_PushButton, &option, contents, button).width();
}

int CaptionWidth(const QWidget *control)
{
    if (auto *button = qobject_cast<const QPushButton *>(control))
        return CaptionWidth(button);
    return control->sizeHint().width();
}

int AtLeastCaption(const QWidget *control, int designed)
{
    return qMax(designed, CaptionWidth(control));
}

void KeepMinimumForCaptions(QWidget *window, const QSize &designed)
{
    window->setMinimumSize(designed);
    new MinimumFollower(window, designed);
}
