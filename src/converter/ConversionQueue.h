// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include "converter/ConversionJob.h"

#include <QObject>
#include <QString>

#include <vector>

/// Runs a list of conversions as ConversionJobs of one FileConverter, driven by the jobs'
/// signals: they begin in the order they were added, at most maxRunning() at a time with their
/// tools running, and are reported in that order. As many as may run are prepared ahead (the
/// copy into the temporary folder and the check of the source), so that the next file's tool
/// starts as soon as a turn is free; a conversion whose last tool has ended gives its turn to
/// the next one, so its result is checked and the disk flushes it while the next file's tools
/// run. Whatever runs at once, each conversion passes the point where it asks the
/// overwrite question in the order added, and only when a turn is free: the questions come in
/// order and their answers (Yes to all, No to all, Cancel) hold for the conversions after
/// them, as one at a time. A stop of the converter (requestStop() by Stop or the status
/// window's close box, cancelRun() by Cancel in the overwrite question) begins no more: the
/// conversions under way end (a stop ends their tools at once), and those prepared that had
/// not passed their question end without a word, as if never begun. Lives in the
/// user-interface thread; the converter must outlive it.
class ConversionQueue : public QObject
{
    Q_OBJECT

public:
    explicit ConversionQueue(FileConverter &converter, QObject *parent = nullptr);
    /// Conversions under way end their tools.
    ~ConversionQueue() override;

    /// How many conversions may run their tools and checks at once, at least 1.
    void setMaxRunning(int count) { m_maxRunning = count < 1 ? 1 : count; }
    int maxRunning() const { return m_maxRunning; }

    /// Adds a conversion and returns its index (the number added before it). A conversion
    /// added with a refusal fails with ConvertFailure::Refused and that reason in its turn,
    /// without running.
    int add(const ConversionRequest &request, const QString &refusal = QString());
    int count() const { return int(m_items.size()); }
    const ConversionRequest &request(int index) const { return m_items.at(size_t(index)).request; }

    /// Begins with the first conversions; every signal comes from the event loop, never from
    /// within start(). A queue runs once.
    void start();
    bool isRunning() const { return m_started && !m_ended; }

signals:
    /// Conversion index's turn has come: its tools start now (or it is already over, when it
    /// failed while it was prepared). Sent in index order.
    void conversionStarted(int index);
    /// Conversion index is over; sent in index order.
    void conversionFinished(int index, const ConvertResult &result);
    /// Every conversion begun is over and no other will begin: all are done, or a stop ended
    /// the queue; stopped tells whether conversions were left that never began or never
    /// started their tools.
    void finished(bool stopped);

private:
    struct Item
    {
        ConversionRequest request;
        QString refusal;
        ConversionJob *job = nullptr;
        bool holdsTurn = false;
        bool passed = false; ///< past the overwrite question, or done before it
        bool done = false;
        bool silent = false; ///< ended by a stop before it began: never announced
        ConvertResult result;
    };
    void launch();
    void scheduleLaunch();
    void releaseTurn(int index);
    void itemDone(int index, const ConvertResult &result);
    bool halted() const;
    void openGate();
    void report();

    FileConverter &m_converter;
    std::vector<Item> m_items;
    int m_maxRunning = 1;
    int m_next = 0;     ///< the next conversion to begin
    int m_reported = 0; ///< the next conversion to report
    int m_running = 0;  ///< conversions holding a turn: tools or checks of their result
    int m_preparing = 0; ///< conversions begun that have not passed their gate
    int m_gate = 0;     ///< the next conversion to pass the overwrite question
    int m_haltsAtStart = 0;
    bool m_opening = false;
    bool m_notStarted = false;
    bool m_started = false;
    bool m_ended = false;
    bool m_launchPending = false;
};
