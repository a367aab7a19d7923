// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "shell/ui/MainConverter.h"

#include "converter/FileConverter.h"
#include "converter/ui/TFrmConvert.h"
#include "converter/ui/TFrmProgress.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

void MainConverter::setWindows(TFrmConvert *converter, TFrmProgress *status)
{
    m_converter = converter;
    m_status = status;
}

DocumentConversionResult MainConverter::Convert(const DocumentConversion &conversion)
{
    // Without both windows nothing is shown or converted, and a default-constructed result is
    // returned.
    if (!m_converter || !m_status)
        return {};
    // A bar whose maximum and value are both 1 shows full while the single conversion runs.
    m_status->PrbStatus->setMaximum(1);
    m_status->PrbStatus->setValue(1);
    m_status->LblFile->setText(conversion.statusFile);
    m_status->LblDest->setText(conversion.statusText);
    m_status->ShowOver(m_mainWindow);
    // Paints the status window before ConvertFile blocks; user input is held back, so no click
    // reaches the windows meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    // The converter's check box counts only for exports; an import always passes false.
    const bool show = conversion.kind == DocumentConversion::Export && m_converter->ChbConverter->isChecked();
    m_converter->ConvertFile(conversion.source, conversion.target, true, conversion.artist, conversion.year,
                            conversion.album, conversion.title, conversion.bitrate, show);
    m_status->CloseRun();

    // The outcome is read back from the converter after the call, not from ConvertFile itself.
    const ConvertResult &converted = m_converter->LastConversion();
    DocumentConversionResult result;
    switch (converted.failure) {
    case ConvertFailure::None:
        result.outcome = DocumentConversionResult::Done;
        break;
    // An existing target or a cancel is the user's answer, so it is declined without a reason; any
    // other failure carries one.
    case ConvertFailure::TargetExists:
    case ConvertFailure::Cancelled:
        result.outcome = DocumentConversionResult::Declined;
        break;
    default:
        result.outcome = DocumentConversionResult::Failed;
        result.reason = converted.reason;
        break;
    }
    return result;
}
