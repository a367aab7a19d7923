// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "converter/ConversionQueue.h"

ConversionQueue::ConversionQueue(FileConverter &converter, QObject *parent)
    : QObject(parent)
    , m_converter(converter)
{
    // Jobs that wait for their turn to ask are ended by a stop as well.
    connect(&converter, &FileConverter::stopAsked, this, &ConversionQueue::openGate);
}

// The jobs still under way are children and end their tools as they go.
ConversionQueue::~ConversionQueue() = default;

int ConversionQueue::add(const ConversionRequest &request, const QString &refusal)
{
    Item item;
    item.request = request;
    item.refusal = refusal;
    m_items.push_back(item);
    return count() - 1;
}

void ConversionQueue::start()
{
    if (m_started)
        return;
    m_started = true;
    m_haltsAtStart = m_converter.haltCount();
    scheduleLaunch();
}

void ConversionQueue::scheduleLaunch()
{
    // Pending window messages are handled before the next conversion begins, as after every
    // file of a batch, so that a Stop clicked meanwhile is seen first.
    if (m_launchPending)
        return;
    m_launchPending = true;
    QMetaObject::invokeMethod(this, &ConversionQueue::launch, Qt::QueuedConnection);
}

void ConversionQueue::launch()
{
    m_launchPending = false;
    if (m_ended)
        return;
    const bool stopping = halted();
    while (!stopping && m_running < m_maxRunning && m_next < count()) {
        const int index = m_next++;
        emit conversionStarted(index);
        Item &item = m_items[size_t(index)];
        if (!item.refusal.isEmpty()) {
            ConvertResult refused;
            refused.failure = ConvertFailure::Refused;
            refused.reason = item.refusal;
            itemDone(index, refused);
            return;
        }
        item.job = new ConversionJob(m_converter, item.request, this);
        item.job->setGated(true);
        item.holdsTurn = true;
        ++m_running;
        connect(item.job, &ConversionJob::atGate, this, &ConversionQueue::openGate);
        connect(item.job, &ConversionJob::resultVerified, this, [this, index] { releaseTurn(index); });
        connect(item.job, &ConversionJob::finished, this,
                [this, index](const ConvertResult &result) { itemDone(index, result); });
        item.job->start();
    }
    if (m_running == 0 && m_reported == m_next && (stopping || m_next >= count())) {
        m_ended = true;
        emit finished(m_next < count() || m_notStarted);
    }
}

void ConversionQueue::releaseTurn(int index)
{
    Item &item = m_items[size_t(index)];
    if (!item.holdsTurn)
        return;
    item.holdsTurn = false;
    --m_running;
    scheduleLaunch();
}

bool ConversionQueue::halted() const
{
    // A tool that starts clears the stop flag; the count of stops keeps what it said.
    return m_converter.stopRequested() || m_converter.haltCount() != m_haltsAtStart;
}

void ConversionQueue::openGate()
{
    if (!m_started || m_ended)
        return;
    if (halted()) {
        // Nothing more is asked or started: the jobs that wait end as never started.
        for (Item &item : m_items) {
            if (item.job && !item.passed && item.job->isAtGate())
                item.job->abandon();
        }
        return;
    }
    // The question of one conversion may wait in a dialog's event loop, where later ones
    // arrive here; they go on once it is answered.
    if (m_opening)
        return;
    m_opening = true;
    while (m_gate < count()) {
        Item &item = m_items[size_t(m_gate)];
        if (item.passed || item.done) {
            ++m_gate;
            continue;
        }
        if (!item.job || !item.job->isAtGate())
            break;
        if (halted()) {
            m_opening = false;
            return openGate();
        }
        item.passed = true;
        ++m_gate;
        item.job->passGate();
    }
    m_opening = false;
}

void ConversionQueue::itemDone(int index, const ConvertResult &result)
{
    releaseTurn(index);
    Item &item = m_items[size_t(index)];
    item.done = true;
    item.passed = true;
    item.result = result;
    if (result.failure == ConvertFailure::NotStarted)
        m_notStarted = true;
    if (item.job) {
        item.job->deleteLater();
        item.job = nullptr;
    }
    // Reported in order: a conversion that ends before an earlier one waits for it.
    while (m_reported < count() && m_items[size_t(m_reported)].done) {
        const int reported = m_reported++;
        emit conversionFinished(reported, m_items[size_t(reported)].result);
    }
    openGate();
    scheduleLaunch();
}
