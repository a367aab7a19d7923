// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include "audio/DocumentConverter.h"

class TFrmConvert;
class TFrmProgress;
class QWidget;

/// The documents' imports and exports, converted by the converter window's ConvertFile (its
/// overwrite question, OverwriteAll and tools) while the status window shows them over the main
/// window. Lives in the user-interface thread.
class MainConverter : public DocumentConverter
{
public:
    explicit MainConverter(QWidget *mainWindow) : m_mainWindow(mainWindow) {}
    /// The windows, once they exist; until then every conversion fails.
    void setWindows(TFrmConvert *converter, TFrmProgress *status);
    DocumentConversionResult Convert(const DocumentConversion &conversion) override;

private:
    QWidget *m_mainWindow;
    TFrmConvert *m_converter = nullptr;
    TFrmProgress *m_status = nullptr;
};
