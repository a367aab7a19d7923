// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "converter/ui/TFrmProgress.h"

#include "converter/FileConverter.h"
#include "converter/RunProgress.h"
#include "files/ToolRunner.h"
#include "presentation/ui/Named.h"
#include "presentation/ui/AppContext.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {
// The output area's fixed height, and the number of lines it keeps; beyond that the oldest lines
// drop out.
constexpr int kOutputHeight = 220;
constexpr int kOutputLines = 2000;
}

TFrmProgress::TFrmProgress(AppContext &context)
    : QDialog(context.mainWindow())
    , m_context(context)
{
    setObjectName(QStringLiteral("TFrmProgress"));
    setWindowTitle(QStringLiteral("Status"));
    LblFile = Named<QLabel>(this, "LblFile");
    LblDest = Named<QLabel>(this, "LblDest");
    // Paths are shown as plain text, so a name that looks like markup is never rendered as rich
    // text.
    for (QLabel *label : {LblFile, LblDest})
        label->setTextFormat(Qt::PlainText);
    PrbStatus = Named<QProgressBar>(this, "PrbStatus");
    PrbStatus->setMinimum(0);
    PrbStatus->setTextVisible(false);
    // With the fixed-size layout, this width sets the window's width.
    PrbStatus->setFixedWidth(505);
    BtnStop = Named<QPushButton>(this, "BtnStop");
    BtnStop->setText(QStringLiteral("Stop"));
    LblTime = Named<QLabel>(this, "LblTime");
    LblTime->setText(QStringLiteral("00:00"));
    LblTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LblCount = Named<QLabel>(this, "LblCount");
    LblLeft = Named<QLabel>(this, "LblLeft");
    LblLeft->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel *label : {LblCount, LblLeft}) {
        label->setTextFormat(Qt::PlainText);
        label->hide();
    }
    // Defaults until FormShow replaces them with the texts kept for the current language.
    m_aMCount = QStringLiteral("%d of %d");
    m_aMTimeLeft = QStringLiteral("Time left: %s");
    MemOutput = Named<QPlainTextEdit>(this, "MemOutput");
    MemOutput->setReadOnly(true);
    MemOutput->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemOutput->setMaximumBlockCount(kOutputLines);
    MemOutput->setFixedHeight(kOutputHeight);
    // Hidden until a tool starts that is to be shown (toolStarted).
    MemOutput->hide();

    auto *counts = new QHBoxLayout;
    counts->addWidget(LblCount);
    counts->addStretch();
    counts->addWidget(LblLeft);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(BtnStop);
    row->addStretch();
    row->addWidget(LblTime);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LblFile);
    layout->addWidget(LblDest);
    layout->addWidget(PrbStatus);
    layout->addLayout(counts);
    layout->addLayout(row);
    layout->addWidget(MemOutput);
    // A dialog border: the window takes the size of its contents, 520 wide without the output.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(BtnStop, &QPushButton::clicked, this, &TFrmProgress::BtnStopClick);
}

void TFrmProgress::Follow(FileConverter *converter, QWidget *owner)
{
    // The owner is updated even when the converter stays the same. The connections are only
    // renewed for a different converter, so no signal arrives twice. converter must not be null,
    // as it is dereferenced below.
    m_owner = owner;
    if (m_converter == converter)
        return;
    if (m_converter) {
        disconnect(m_converter, nullptr, this, nullptr);
        disconnect(&m_converter->runner(), nullptr, this, nullptr);
    }
    m_converter = converter;
    ToolRunner *runner = &converter->runner();
    connect(converter, &FileConverter::elapsedTimeChanged, this, [this](const QString &text) {
        // During a batch, ShowProgress sets the clock, so the converter's ticks are ignored.
        if (m_inRun)
            return;
        LblTime->setText(text);
        LblTime->repaint();
    });
    connect(runner, &ToolRunner::started, this,
            [this](const QString &, const QStringList &, bool show) { toolStarted(show); });
    connect(runner, &ToolRunner::outputReceived, this, &TFrmProgress::appendOutput);
    connect(runner, &ToolRunner::waiting, this, [this] {
        if (!isVisible())
            ShowOver(m_owner ? m_owner.data() : m_context.mainWindow());
    });
}

void TFrmProgress::ShowOver(QWidget *owner)
{
    // A window that belongs to the modal converter still takes clicks while the converter
    // waits; it moves to whichever window runs the conversion.
    if (parentWidget() != owner)
        setParent(owner, windowFlags());
    show();
    raise();
}

void TFrmProgress::BeginRun(int count)
{
    PrbStatus->setMaximum(count);
    PrbStatus->setValue(0);
    m_inRun = true;
    // The count labels stay empty until the first ShowProgress of the run.
    LblCount->clear();
    LblLeft->clear();
    LblCount->show();
    LblLeft->show();
}

void TFrmProgress::ShowProgress(const RunProgress &progress)
{
    // "%d of %d": the first %d is the file, the second the run's number of files.
    QString count = m_aMCount;
    // Each pass replaces the first remaining "%d", so started comes before total. For example,
    // started 3 and total 10 give "3 of 10". A text with fewer "%d" simply leaves numbers out.
    for (const int number : {progress.started, progress.total}) {
        const qsizetype at = count.indexOf(QLatin1String("%d"));
        if (at >= 0)
            count.replace(at, 2, QString::number(number));
    }
    // The share counts finished files, not started ones, with integer division: finished 3 of
    // total 8 gives 37%. A total of 0 adds nothing, which avoids dividing by zero.
    if (progress.total > 0)
        count += QStringLiteral("  (%1%)").arg(progress.finished * 100 / progress.total);
    LblCount->setText(count);
    QString left;
    // A negative remaining time means it is not known yet, and the label is left empty.
    if (progress.remainingMs >= 0) {
        left = m_aMTimeLeft;
        left.replace(QLatin1String("%s"), ClockText(progress.remainingMs));
    }
    LblLeft->setText(left);
    LblTime->setText(ClockText(progress.elapsedMs));
}

void TFrmProgress::ShowFile(const QString &source, const QString &target, int position, QWidget *owner)
{
    LblFile->setText(source);
    LblDest->setText(QStringLiteral("=> ") + target);
    PrbStatus->setValue(position);
    ShowOver(owner);
}

void TFrmProgress::CloseRun()
{
    // m_inRun is cleared first, so the converter's ticks drive the clock again. close() then
    // reaches reject(), which sets the stop flag.
    m_inRun = false;
    LblCount->hide();
    LblLeft->hide();
    close();
    if (parentWidget() != m_context.mainWindow())
        setParent(m_context.mainWindow(), windowFlags());
}

bool TFrmProgress::StopRequested() const
{
    // Without a followed converter, no stop is requested.
    return m_converter && m_converter->stopRequested();
}

void TFrmProgress::toolStarted(bool show)
{
    // Each tool start clears the output of the previous one.
    MemOutput->clear();
    MemOutput->setVisible(show);
}

void TFrmProgress::appendOutput(const QString &text)
{
    // Output that arrives while the area is hidden is dropped, not stored.
    if (MemOutput->isHidden())
        return;
    // Progress lines rewritten with carriage returns become lines of their own.
    QString lines = text;
    // "\r\n" is replaced first, so it becomes one line break and not two: "50%\r60%\r\n" becomes
    // "50%\n60%\n".
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QTextCursor end(MemOutput->document());
    end.movePosition(QTextCursor::End);
    end.insertText(lines);
    MemOutput->ensureCursorVisible();
}

void TFrmProgress::BtnStopClick()
{
    // This only sets the flag; the converter's runner does the stopping.
    if (m_converter)
        m_converter->requestStop();
}

void TFrmProgress::showEvent(QShowEvent *event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TFrmProgress::FormShow()
{
    const KeptTexts kept = m_context.ApplySection(this, QStringLiteral("FrmProg"));
    // A text missing from the kept ones leaves the current value in place.
    m_aMCount = kept.value(QStringLiteral("FrmProg.m_aMCount"), m_aMCount);
    m_aMTimeLeft = kept.value(QStringLiteral("FrmProg.m_aMTimeLeft"), m_aMTimeLeft);
    // Centred on the screen, as designed.
    adjustSize();
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TFrmProgress::FormClose()
{
    // Any closing of the window sets the stop flag of the followed converter.
    if (m_converter)
        m_converter->requestStop();
}

void TFrmProgress::reject()
{
    // The close box, Escape and a caller's close() all end here.
    FormClose();
    QDialog::reject();
}
