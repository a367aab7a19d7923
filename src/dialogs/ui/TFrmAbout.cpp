// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "dialogs/ui/TFrmAbout.h"

#include "presentation/ui/AppContext.h"
#include "presentation/ui/Desktop.h"
#include "presentation/ui/Named.h"
#include "presentation/ui/WindowTexts.h"
#include "storage/InstallationRecord.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// These two constants feed both the shown text and the target of the mail and web fields below.
const char *const kMakerMail = "wavorin@pellmore.example";
const char *const kMakerWeb = "https://www.pellmore.example/";
// Icon edge in pixels, used for both the label's fixed size and the pixmap drawn into it in
// showEvent.
const int kIconSize = 64;

// A sunken horizontal rule; the constructor uses it twice, above and below the credits grid.
QFrame *line(QWidget *parent)
{
    auto *rule = new QFrame(parent);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    return rule;
}
} // namespace

// Builds every control with fixed English texts and lays them out. Nothing language- or
// font-dependent is applied here; that happens in showEvent, each time the box opens.
TFrmAbout::TFrmAbout(AppContext &context)
    : QDialog(context.mainWindow())
    , m_context(context)
{
    setObjectName(QStringLiteral("TFrmAbout"));
    setWindowTitle(QStringLiteral("Info"));
    setModal(true);

    // The icon label stays empty until showEvent gives it the application's window icon.
    ImgIcon = Named<QLabel>(this, "ImgIcon");
    ImgIcon->setFixedSize(kIconSize, kIconSize);
    ImgIcon->setAlignment(Qt::AlignCenter);
    LblApplicationName = makeLabel("LblApplicationName", QStringLiteral("Pellmore Wavorin"));
    QFont bold = LblApplicationName->font();
    bold.setBold(true);
    LblApplicationName->setFont(bold);
    // The version is set again in showEvent, so both places read the same constant.
    LblVersion = makeLabel("LblVersion", QLatin1String(kVersionText));
    LblComment = makeLabel("LblComment", QStringLiteral("Sound recorder, player and batch converter"));

    LblIncludes = makeLabel("LblIncludes", QStringLiteral("This includes:"));
    // Each credit is a link field whose target is kept in m_targets by makeLink; its text is what
    // the user sees.
    EdtLame = makeLink("EdtLame", QStringLiteral("Lame 3.99"), QUrl(QStringLiteral("https://lame.sourceforge.io/download.php")));
    EdtFfmpeg = makeLink("EdtFfmpeg", QStringLiteral("Ffmeg 2.3.6"), QUrl(QStringLiteral("https://ffmpeg.org/download.html")));
    LblArtwork = makeLabel("LblArtwork", QStringLiteral("Artwork by:"));
    EdtArtwork = makeLink("EdtArtwork", QStringLiteral("Pellmore design studio"),
                          QUrl(QStringLiteral("https://www.pellmore.example/design/")));
    LblGreek = makeLabel("LblGreek", QStringLiteral("Greek by:"));
    EdtGreek = makeLink("EdtGreek", QStringLiteral("Pellmore translators, Athens"),
                        QUrl(QStringLiteral("mailto:greek@pellmore.example")));
    LblFrench = makeLabel("LblFrench", QStringLiteral("French by:"));
    EdtFrench = makeLink("EdtFrench", QStringLiteral("Pellmore translators, Lyon"),
                         QUrl(QStringLiteral("mailto:french@pellmore.example")));
    LblJapanese = makeLabel("LblJapanese", QStringLiteral("Japanese by:"));
    EdtJapanese = makeLink("EdtJapanese", QStringLiteral("Pellmore translators, Osaka"),
                           QUrl(QStringLiteral("mailto:japanese@pellmore.example")));
    LblRussian = makeLabel("LblRussian", QStringLiteral("Russian by:"));
    EdtRussian = makeLink("EdtRussian", QStringLiteral("Pellmore translators, Kazan"),
                          QUrl(QStringLiteral("mailto:russian@pellmore.example")));
    LblTurkish = makeLabel("LblTurkish", QStringLiteral("Turkish by:"));
    EdtTurkish = makeLink("EdtTurkish", QStringLiteral("Pellmore translators, Izmir"),
                          QUrl(QStringLiteral("mailto:turkish@pellmore.example")));
    EdtMail = makeLink("EdtMail", QLatin1String(kMakerMail),
                       QUrl(QStringLiteral("mailto:") + QLatin1String(kMakerMail)));
    EdtWeb = makeLink("EdtWeb", QLatin1String(kMakerWeb), QUrl(QLatin1String(kMakerWeb)));

    // OK is the default button and only accepts; the box has no other result.
    BtnOK = Named<QPushButton>(this, "BtnOK");
    BtnOK->setText(QStringLiteral("OK"));
    BtnOK->setDefault(true);
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);

    auto *title = new QVBoxLayout;
    title->addWidget(LblApplicationName);
    title->addWidget(LblVersion);
    title->addWidget(LblComment);
    auto *top = new QHBoxLayout;
    top->addWidget(ImgIcon, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addLayout(title, 1);

    // Two columns: the caption at column 0 and the link at column 1. LblIncludes heads two links,
    // so EdtFfmpeg's row has no caption. Tracing row gives Includes and Lame at 0, Ffmpeg at 1,
    // Artwork at 2, and so on to Turkish at 7.
    auto *credits = new QGridLayout;
    credits->setHorizontalSpacing(12);
    credits->setVerticalSpacing(2);
    int row = 0;
    credits->addWidget(LblIncludes, row, 0);
    credits->addWidget(EdtLame, row++, 1);
    credits->addWidget(EdtFfmpeg, row++, 1);
    for (auto [label, field] : {std::pair{LblArtwork, EdtArtwork}, std::pair{LblGreek, EdtGreek},
                                std::pair{LblFrench, EdtFrench}, std::pair{LblJapanese, EdtJapanese},
                                std::pair{LblRussian, EdtRussian}, std::pair{LblTurkish, EdtTurkish}}) {
        credits->addWidget(label, row, 0);
        credits->addWidget(field, row++, 1);
    }
    // Only the link column takes spare width, so captions keep their natural width.
    credits->setColumnStretch(1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnOK);

    auto *layout = new QVBoxLayout(this);
    // The dialog takes the size its layout asks for and cannot be resized. It changes when
    // showEvent gives the fields new minimum widths.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(top);
    layout->addWidget(line(this));
    layout->addLayout(credits);
    layout->addWidget(line(this));
    layout->addWidget(EdtMail);
    layout->addWidget(EdtWeb);
    layout->addLayout(buttons);
}

// Plain text format, so a caption is shown exactly as given and is never read as rich text.
QLabel *TFrmAbout::makeLabel(const char *name, const QString &text)
{
    auto *label = Named<QLabel>(this, name);
    label->setText(text);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A read-only, frameless, unfocusable line edit painted blue on the window colour, so it looks
// like a link label. The dialog filters its events to open the target on double-click, and the
// hint shows the target address.
QLineEdit *TFrmAbout::makeLink(const char *name, const QString &text, const QUrl &target)
{
    auto *field = Named<QLineEdit>(this, name);
    field->setText(text);
    field->setReadOnly(true);
    field->setFrame(false);
    field->setCursor(Qt::PointingHandCursor);
    field->setFocusPolicy(Qt::NoFocus);
    field->setToolTip(target.toString());
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, Qt::blue);
    palette.setColor(QPalette::WindowText, Qt::blue);
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    field->setPalette(palette);
    // Without this filter the dialog would never see the field's double-clicks.
    field->installEventFilter(this);
    // Registering the field here is what makes eventFilter and linkTarget answer for it. A field
    // made any other way has no entry, so linkTarget gives an empty address.
    m_targets.insert(field, target);
    return field;
}

bool TFrmAbout::eventFilter(QObject *watched, QEvent *event)
{
    // Only a double-click on a registered field is handled. Returning true stops the line edit
    // from also processing it. Every other event goes on to the base class.
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (auto *field = qobject_cast<QLineEdit *>(watched); field && m_targets.contains(field)) {
            m_context.desktop().openUrl(m_targets.value(field));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Done on each show rather than once, so the current window icon, the main font and the screen's
// vertical DPI are picked up every time the box opens.
void TFrmAbout::showEvent(QShowEvent *event)
{
    LblVersion->setText(QLatin1String(kVersionText));
    const QIcon icon = QApplication::windowIcon();
    // A null icon gives an empty pixmap, so the label shows nothing instead of a stale picture.
    ImgIcon->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(kIconSize, kIconSize));
    ApplyWindowFont(this, m_context.mainFont(), logicalDpiY());
    // The fields are edits, which do not grow with their text: each gets the room its text
    // needs in the font it has now.
    for (auto it = m_targets.cbegin(); it != m_targets.cend(); ++it) {
        // The hash keys are const pointers; the fields are this dialog's own children, so changing
        // them is permitted.
        auto *field = const_cast<QLineEdit *>(it.key());
        // For example, text 150 pixels wide with a frame width of 1 gives 150 + 2 + 8 = 160
        // pixels.
        field->setMinimumWidth(field->fontMetrics().horizontalAdvance(field->text())
                               + 2 * field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 8);
    }
    QDialog::showEvent(event);
}
