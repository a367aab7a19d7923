// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "presentation/ui/WindowTexts.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTreeWidget>
#include <QVariant>

#include <cmath>

namespace {
// QFont keeps no character set, so copyFace records the one it copies here as a dynamic property,
// and charsetOf reads it back, giving 1 for a widget that was never given one.
const char *const kCharsetProperty = "wavorinCharset";
// The height a window's font was given and the point size that became of it: points are
// whole numbers, so -10 pixels become 8 points, which read back as -11 pixels.
const char *const kHeightProperty = "wavorinHeight";
const char *const kPointSizeProperty = "wavorinPointSize";

// Sub-windows of the document area and every top-level widget count as other windows, except
// menus: a QMenu is a top-level widget in Qt but still belongs to the window whose controls are
// searched.
bool isOtherWindow(QObject *object)
{
    if (qobject_cast<QMdiSubWindow *>(object))
        return true;
    auto *widget = qobject_cast<QWidget *>(object);
    return widget && widget->isWindow() && !qobject_cast<QMenu *>(widget);
}

// The first matching type takes the text, and an object of none of these types is left unchanged;
// QMenu is tested apart from QAction because a menu's caption is its title.
void setCaption(QObject *control, const QString &text)
{
    if (auto *menu = qobject_cast<QMenu *>(control))
        menu->setTitle(text);
    else if (auto *action = qobject_cast<QAction *>(control))
        action->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(control))
        button->setText(text);
    else if (auto *label = qobject_cast<QLabel *>(control))
        label->setText(text);
    else if (auto *group = qobject_cast<QGroupBox *>(control))
        group->setTitle(text);
}

// Actions hold their own tool tip, apart from any widget showing them; an object that is neither
// an action nor a widget is left unchanged.
void setHint(QObject *control, const QString &text)
{
    if (auto *action = qobject_cast<QAction *>(control))
        action->setToolTip(text);
    else if (auto *widget = qobject_cast<QWidget *>(control))
        widget->setToolTip(text);
}

// Column keys count the visible columns; hidden ones (paths) are skipped.
void setColumnTitle(QObject *control, int visibleColumn, const QString &text)
{
    auto *list = qobject_cast<QTreeWidget *>(control);
    if (!list)
        return;
    // Counting starts at -1 so that the first shown column becomes 0: with column 0 hidden and
    // columns 1 and 2 shown, visibleColumn 1 lands on column 2; a number past the shown columns
    // sets nothing.
    int visible = -1;
    for (int c = 0; c < list->columnCount(); ++c) {
        if (!list->isColumnHidden(c) && ++visible == visibleColumn) {
            list->headerItem()->setText(c, text);
            return;
        }
    }
}

// A font set by pixel size reports pointSize -1, so its pixel size is turned into points at dpi,
// or at 96 when dpi is not positive: 16 pixels at 96 dpi give 12 points.
qint32 pointSizeOf(const QFont &font, int dpi)
{
    if (font.pointSize() > 0)
        return font.pointSize();
    return qint32(std::lround(double(font.pixelSize()) * 72.0 / double(dpi > 0 ? dpi : 96)));
}

qint32 charsetOf(const QWidget *widget)
{
    const QVariant value = widget->property(kCharsetProperty);
    return value.isValid() ? value.toInt() : 1;
}

// Name, character set and pitch; the size is the caller's.
void copyFace(QWidget *widget, const FontSpec &font, qint32 pointSize)
{
    // Starting from the widget's own font keeps its weight, style and other attributes; an empty
    // name keeps the family, and a size of 0 or less keeps the size.
    QFont f = widget->font();
    if (!font.name.isEmpty())
        f.setFamily(font.name);
    f.setFixedPitch(font.pitch == 2);
    if (pointSize > 0)
        f.setPointSize(pointSize);
    widget->setFont(f);
    widget->setProperty(kCharsetProperty, font.charset);
}

template <class T>
T *control(QWidget *window, const char *name)
{
    return qobject_cast<T *>(FindControl(window, QLatin1String(name)));
}

// The application name takes the shared size, while the box itself, its comment and its mail field
// take the face at the box's own size; the remaining fields then copy the mail field's font,
// character set and text colours, so nothing changes on them when there is no mail field.
void applyAboutFont(QWidget *about, const FontSpec &font, qint32 size, int dpi)
{
    if (auto *name = control<QWidget>(about, "LblApplicationName"))
        copyFace(name, font, size);
    const qint32 ownSize = pointSizeOf(about->font(), dpi);
    copyFace(about, font, ownSize);
    // Looked up before the mail field is restyled, and used after, as the source the other fields
    // copy.
    QWidget *mail = control<QWidget>(about, "EdtMail");
    for (const char *name : {"LblComment", "EdtMail"}) {
        if (auto *w = control<QWidget>(about, name))
            copyFace(w, font, ownSize);
    }
    if (!mail)
        return;
    for (const char *name : {"EdtWeb", "EdtLame", "EdtFfmpeg", "EdtArtwork", "EdtGreek",
                             "EdtFrench", "EdtJapanese", "EdtRussian", "EdtTurkish"}) {
        if (auto *w = control<QWidget>(about, name)) {
            w->setFont(mail->font());
            w->setProperty(kCharsetProperty, charsetOf(mail));
            QPalette palette = w->palette();
            for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText})
                palette.setColor(role, mail->palette().color(role));
            w->setPalette(palette);
        }
    }
}
}

// Other windows are skipped with everything under them, their own names included; the first match
// of the shallowest level is returned, and nullptr when nothing matches.
QObject *FindControl(QWidget *window, const QString &name)
{
    // Breadth first, so the window's own control wins over a namesake deeper down.
    QObjectList level = window->children();
    while (!level.isEmpty()) {
        QObjectList next;
        for (QObject *object : level) {
            if (isOtherWindow(object))
                continue;
            if (object->objectName() == name)
                return object;
            next += object->children();
        }
        level = next;
    }
    return nullptr;
}

KeptTexts ApplyWindowTexts(QWidget *window, const QString &section, const TextLookup &lookup)
{
    // The whole table is walked for each call, and rows of other sections are skipped; kept texts
    // go on no control and are only returned for the caller to use later.
    KeptTexts kept;
    for (const InterfaceText &row : InterfaceTextTable()) {
        if (section != QLatin1String(row.section))
            continue;
        const QString text = lookup(QLatin1String(row.key), QString::fromUtf8(row.english));
        if (row.target == TextTarget::Kept) {
            kept.insert(QLatin1String(row.key), text);
            continue;
        }
        if (row.target == TextTarget::WindowCaption) {
            window->setWindowTitle(QString::fromUtf8(row.prefix) + text);
            continue;
        }
        QObject *target = FindControl(window, QLatin1String(row.control));
        if (!target)
            continue;
        switch (row.target) {
        case TextTarget::Caption: setCaption(target, text); break;
        case TextTarget::Hint: setHint(target, text); break;
        case TextTarget::ColumnTitle: setColumnTitle(target, row.column, text); break;
        // Kept and WindowCaption rows have been handled above, so nothing is left for them here.
        default: break;
        }
    }
    return kept;
}

FontSpec WindowFontSpec(const QWidget *window, int dpi)
{
    const QFont f = window->font();
    FontSpec spec;
    spec.name = f.family();
    // The height is negative pixels: a font set in points is converted, so 9 points at 96 dpi give
    // -12.
    spec.height = f.pixelSize() > 0 ? -f.pixelSize()
                                    : -qint32(std::lround(f.pointSizeF() * double(dpi > 0 ? dpi : 96) / 72.0));
    // The font still has the point size it was given: it has the height it was given.
    const QVariant given = window->property(kHeightProperty);
    // The recorded height is trusted only while the font is still in points and its point size is
    // the one recorded, so -10 comes back as -10 and not as the -11 that 8 points convert to; any
    // later change of size drops it.
    if (given.isValid() && f.pixelSize() <= 0 && f.pointSize() == window->property(kPointSizeProperty).toInt())
        spec.height = given.toInt();
    // Only a fixed pitch survives as 2; every other pitch the settings may hold comes back as 0.
    spec.pitch = f.fixedPitch() ? 2 : 0;
    spec.charset = charsetOf(window);
    return spec;
}

void ApplyWindowFont(QWidget *window, const FontSpec &font, int dpi)
{
    const qint32 size = font.pointSize(dpi);
    // A change of pitch alone does not count as a difference, so it is not copied on its own.
    const bool differs = window->font().family() != font.name || charsetOf(window) != font.charset
                         || pointSizeOf(window->font(), dpi) != size;
    const QString kind = window->objectName();
    if (differs) {
        if (kind == QLatin1String("TFrmAbout")) {
            applyAboutFont(window, font, size, dpi);
        } else {
            copyFace(window, font, size);
            // Both values are recorded together for WindowFontSpec, which uses the given height
            // only while this point size stays.
            window->setProperty(kHeightProperty, font.height);
            window->setProperty(kPointSizeProperty, window->font().pointSize());
            // The percent label keeps the face but is drawn 14 points larger than the rest of the
            // window.
            if (auto *percent = control<QWidget>(window, "LblPercent"))
                copyFace(percent, font, size + 14);
        }
    }
    // The font button shows the window's family even when nothing was copied, so it is correct on
    // every call.
    if (kind == QLatin1String("TFrmOptions")) {
        if (auto *button = control<QAbstractButton>(window, "BtnFont"))
            button->setText(window->font().family());
    }
}
