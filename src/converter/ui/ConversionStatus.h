// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QString>

class FileConverter;
struct RunProgress;
class QWidget;

/// What the converter window shows of a run: which file goes where, the run's progress, the
/// converter's clock, the tools' output and a Stop. The status window implements it and the
/// shell hands it to the converter window, which never sees the status window's controls.
/// Lives in the user-interface thread.
class ConversionStatus
{
public:
    virtual ~ConversionStatus() = default;

    /// Displays converter from now on: its clock while a tool runs, the output of its tools
    /// when they are to be shown, and the status itself above owner once a tool takes longer
    /// than its first 100 ms. Stop ends converter's tools.
    virtual void Follow(FileConverter *converter, QWidget *owner) = 0;
    /// A batch of count files begins.
    virtual void BeginRun(int count) = 0;
    /// The position-th file of the batch (counted from 1), source to target, shown above owner.
    virtual void ShowFile(const QString &source, const QString &target, int position, QWidget *owner) = 0;
    /// How far the batch has come: "n of N", the bar, the time so far and the time left.
    virtual void ShowProgress(const RunProgress &progress) = 0;
    /// The run is over: the status closes (which asks for a stop, as any closing does).
    virtual void CloseRun() = 0;
};
