// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "CaptionFit.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStyleOptionToolButton>
#include <QTabBar>
#include <QTextEdit>
#include <QToolButton>

#include <optional>

namespace {
struct Room
{
    QSize text;  // what the caption needs
    QSize space; // what the control gives it
};

// The text's width, and the height of its lines in whole pixels of the font's height (the
// bounding box of the toolkit's own size hints rounds a fraction up).
QSize textSize(const QWidget *w, const QString &text, int flags = Qt::TextShowMnemonic)
{
    // QSize() is -1 by -1, so an empty caption is never wider or taller than any space.
    if (text.isEmpty())
        return QSize();
    const QFontMetrics metrics = w->fontMetrics();
    // Lines are counted by '\n', and only the first takes the full font height; each further line
    // adds one line spacing, so with height 15 and spacing 17 three lines need 15 + 2 * 17 = 49
    // pixels.
    const int lines = int(text.count(QLatin1Char('\n'))) + 1;
    return QSize(metrics.size(flags, text).width(), metrics.height() + (lines - 1) * metrics.lineSpacing());
}

// Builds the style option the style reads in subElementRect, so the contents rect is measured with
// the same state, icon and features the push button paints with.
QStyleOptionButton buttonOption(const QAbstractButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    if (auto *push = qobject_cast<const QPushButton *>(button)) {
        if (push->autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        if (push->isDefault())
            option.features |= QStyleOptionButton::DefaultButton;
        if (push->isFlat())
            option.features |= QStyleOptionButton::Flat;
    }
    return option;
}

// The room for the text as the style draws it; an empty optional when the control has no caption.
std::optional<Room> roomOf(const QWidget *w)
{
    const QStyle *style = w->style();
    if (auto *label = qobject_cast<const QLabel *>(w)) {
        if (label->text().isEmpty())
            return std::nullopt;
        // contentsRect already leaves out the frame; the margin comes off each side as well.
        const int margin = label->margin();
        const QRect space = label->contentsRect().adjusted(margin, margin, -margin, -margin);
        // A word-wrapped label never runs out of width, so its needed width is 0 and only the
        // height it wants at its present width is compared, against the label's whole height.
        if (label->wordWrap())
            return Room{QSize(0, label->heightForWidth(label->width())), QSize(space.width(), label->height())};
        QString text = label->text();
        // Rich text is measured by the label's own size hint, which counts the margin on both
        // sides, so twice the margin comes off each dimension.
        if (label->textFormat() == Qt::RichText
            || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
            return Room{label->sizeHint() - QSize(2 * margin, 2 * margin), space.size()};
        // Without a buddy the label draws '&' as it stands, so it is measured with no mnemonic
        // flag.
        return Room{textSize(label, text, label->buddy() ? Qt::TextShowMnemonic : 0), space.size()};
    }
    if (auto *tool = qobject_cast<const QToolButton *>(w)) {
        // An icon-only tool button draws no text, so there is nothing to fit.
        if (tool->text().isEmpty() || tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return std::nullopt;
        const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
        QSize need = textSize(tool, tool->text());
        if (tool->toolButtonStyle() == Qt::ToolButtonTextUnderIcon && !tool->icon().isNull())
            need.rheight() += tool->iconSize().height() + 4;
        // The default frame width comes off each side; an 80x24 button with frame 2 gives the text
        // 76x20.
        return Room{need, tool->size() - QSize(2 * frame, 2 * frame)};
    }
    if (auto *push = qobject_cast<const QPushButton *>(w)) {
        if (push->text().isEmpty())
            return std::nullopt;
        const QStyleOptionButton option = buttonOption(push);
        QSize need = textSize(push, push->text());
        // A push button's icon sits beside the text, so its width and 4 more pixels are added to
        // the width.
        if (!push->icon().isNull())
            need.rwidth() += push->iconSize().width() + 4;
        return Room{need, style->subElementRect(QStyle::SE_PushButtonContents, &option, w).size()};
    }
    if (qobject_cast<const QCheckBox *>(w) || qobject_cast<const QRadioButton *>(w)) {
        auto *button = static_cast<const QAbstractButton *>(w);
        if (button->text().isEmpty())
            return std::nullopt;
        const QStyleOptionButton option = buttonOption(button);
        // Each kind asks the style for its own contents rect, the part left for the text beside
        // the indicator.
        const QStyle::SubElement contents = qobject_cast<const QCheckBox *>(w) ? QStyle::SE_CheckBoxContents
                                                                              : QStyle::SE_RadioButtonContents;
        return Room{textSize(button, button->text()), style->subElementRect(contents, &option, w).size()};
    }
    if (auto *tabs = qobject_cast<const QTabBar *>(w)) {
        // Each tab as high as its text needs, all within the row's height.
        QSize need;
        for (int i = 0; i < tabs->count(); ++i)
            need = need.expandedTo(QSize(0, tabs->tabRect(i).height()));
        return need.isEmpty() ? std::nullopt : std::optional<Room>(Room{need, tabs->size()});
    }
    if (auto *group = qobject_cast<const QGroupBox *>(w)) {
        if (group->title().isEmpty())
            return std::nullopt;
        // The title's room is the box less its frame on both sides.
        const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
        // A checkable title also holds the check indicator and the spacing to its label, both
        // added to the needed width.
        QSize need = textSize(group, group->title());
        if (group->isCheckable())
            need.rwidth() += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w)
                             + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
        return Room{need, QSize(group->width() - 2 * frame, group->height())};
    }
    // Any other widget carries no caption this code measures.
    return std::nullopt;
}

// Controls that show something a caption must not cover.
bool isControl(const QWidget *w)
{
    // Every captioned widget counts. A line edit whose parent is a combo box is the combo's own
    // editor and is left out, since the combo is counted in its place.
    if (roomOf(w))
        return true;
    if (auto *edit = qobject_cast<const QLineEdit *>(w))
        return !qobject_cast<const QComboBox *>(edit->parentWidget());
    return qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSlider *>(w)
           || qobject_cast<const QProgressBar *>(w) || qobject_cast<const QAbstractItemView *>(w)
           || qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w);
}

// Names a widget for a fault line: its object name, or its class name when it has none, then its
// caption in quotes, as in QPushButton "Save".
QString describe(const QWidget *w)
{
    QString text;
    if (auto *label = qobject_cast<const QLabel *>(w))
        text = label->text();
    else if (auto *button = qobject_cast<const QAbstractButton *>(w))
        text = button->text();
    else if (auto *group = qobject_cast<const QGroupBox *>(w))
        text = group->title();
    QString name = w->objectName();
    if (name.isEmpty())
        name = QString::fromLatin1(w->metaObject()->className());
    return text.isEmpty() ? name : name + QStringLiteral(" \"") + text + QLatin1Char('"');
}

QString sizeText(QSize s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

// Shown: visible, and not inside a scroll area's view (list rows scroll; they are not cut).
bool shownIn(const QWidget *w, const QWidget *window)
{
    // The window itself is never checked, nor anything hidden relative to it.
    if (!w->isVisibleTo(window) || w == window)
        return false;
    // Walks the ancestors up to the window; anything inside an item view or a combo box is
    // skipped.
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractItemView *>(p) || qobject_cast<const QComboBox *>(p))
            return false;
    }
    return true;
}
} // namespace

QStringList CutCaptions(const QWidget *window, const QStringList &mayBeCut)
{
    QStringList faults;
    QList<const QWidget *> controls;
    // findChildren returns all descendants, not just direct children.
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        // A widget named in mayBeCut skips every check, including reaching outside and overlap.
        if (!shownIn(w, window) || mayBeCut.contains(w->objectName()))
            continue;
        if (const std::optional<Room> room = roomOf(w)) {
            // The caption is cut if either dimension is short, so text 120x15 in 100x20 gives
            // "needs 120x15, has 100x20".
            if (room->text.width() > room->space.width() || room->text.height() > room->space.height())
                faults << describe(w) + QStringLiteral(" needs ") + sizeText(room->text) + QStringLiteral(", has ")
                              + sizeText(room->space);
        }
        if (!isControl(w))
            continue;
        controls << w;
        // Whole within each parent up to the window, or a part of it is not drawn.
        for (const QWidget *c = w; c != window; c = c->parentWidget()) {
            const QWidget *parent = c->parentWidget();
            const QRect inParent(w->mapTo(parent, QPoint(0, 0)), w->size());
            if (!parent->rect().contains(inParent)) {
                faults << describe(w) + QStringLiteral(" reaches outside ")
                              + (parent == window ? QStringLiteral("the window") : describe(parent));
                break;
            }
        }
    }
    // Each pair is checked once, j running after i, so this costs the square of the number of
    // controls.
    for (int i = 0; i < controls.size(); ++i) {
        const QWidget *a = controls.at(i);
        const QRect ra(a->mapTo(window, QPoint(0, 0)), a->size());
        for (int j = i + 1; j < controls.size(); ++j) {
            const QWidget *b = controls.at(j);
            // A widget always lies within its ancestors, so nested pairs are skipped. A pair is
            // reported only when at least one of the two has a caption; roomOf is measured again
            // here.
            if (a->isAncestorOf(b) || b->isAncestorOf(a) || (!roomOf(a) && !roomOf(b)))
                continue;
            const QRect rb(b->mapTo(window, QPoint(0, 0)), b->size());
            // Both rectangles are in window coordinates; QRect counts only shared pixels, so
            // controls whose edges merely touch do not overlap.
            if (ra.intersects(rb))
                faults << describe(a) + QStringLiteral(" overlaps ") + describe(b);
        }
    }
    return faults;
}

// Built once on the first call and returned by reference, so the list outlives every caller.
const QList<QByteArray> &ShippedLanguages()
{
    static const QList<QByteArray> languages = {"English", "Deutsch", "Francais"};
    return languages;
}

// Built once on the first call; an empty settings array is the default-font case.
const QList<FontCase> &FontCases()
{
    // The designed font is 12 pixels high.
    static const QList<FontCase> cases = {
        {"default font", QByteArray()},
        {"font 1.5 times", "  <UseFontHeight>1</UseFontHeight>\r\n  <FontDefHeight>-18</FontDefHeight>\r\n"},
    };
    return cases;
}
