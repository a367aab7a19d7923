// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include "converter/ConversionJob.h"

#include <QList>
#include <QObject>
#include <QString>

#include <vector>

/// Runs a list of conversions as ConversionJobs of one FileConverter, in the order they were
/// added, at most maxRunning() at a time (one, for now), driven by the jobs' signals. Between
/// two conversions the event loop runs. A stop of the converter (its stop flag, set by Stop,
/// the status window's close box or Cancel in the overwrite question) lets the running
/// conversions end and starts no more. Lives in the user-interface thread; the converter must
/// outlive it.
class ConversionQueue : public QObject
{
    Q_OBJECT

public:
    explicit ConversionQueue(FileConverter &converter, QObject *parent = nullptr);
    /// Running conversions end their tools.
    ~ConversionQueue() override;

    /// How many conversions may run at once, at least 1.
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
    /// Conversion index's turn has come; nothing of it has run yet.
    void conversionStarted(int index);
    /// Conversion index is over.
    void conversionFinished(int index, const ConvertResult &result);
    /// Every conversion is over, or a stop ended the queue; stopped tells whether conversions
    /// were left that never started.
    void finished(bool stopped);

private:
    struct Item
    {
        ConversionRequest request;
        QString refusal;
        ConversionJob *job = nullptr;
        bool done = false;
    };
    void launch();
    void scheduleLaunch();
    void itemFinished(int index, const ConvertResult &result);

    FileConverter &m_converter;
    std::vector<Item> m_items;
    int m_maxRunning = 1;
    int m_next = 0;
    int m_running = 0;
    bool m_started = false;
    bool m_ended = false;
    bool m_launchPending = false;
};
