// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "converter/ConversionQueue.h"

ConversionQueue::ConversionQueue(FileConverter &converter, QObject *parent)
    : QObject(parent)
    , m_converter(converter)
{
    // Conversions that wait at their gate are ended by a stop as well.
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

bool ConversionQueue::halted() const
{
    // A tool that starts clears the stop flag; the count of stops keeps what it said.
    return m_converter.stopRequested() || m_converter.haltCount() != m_haltsAtStart;
}

void ConversionQueue::launch()
{
    m_launchPending = false;
    if (m_ended)
        return;
    // As many conversions as may run their tools are prepared ahead (copied into the
    // temporary folder and checked), so that a tool starts the moment a turn is free.
    while (!halted() && m_next < count() && m_preparing < m_maxRunning
           && m_preparing + m_running < 2 * m_maxRunning) {
        const int index = m_next++;
        Item &item = m_items[size_t(index)];
        if (!item.refusal.isEmpty()) {
            ConvertResult refused;
            refused.failure = ConvertFailure::Refused;
            refused.reason = item.refusal;
            item.done = true;
            item.result = refused;
            continue;
        }
        item.job = new ConversionJob(m_converter, item.request, this);
        item.job->setGated(true);
        ++m_preparing;
        connect(item.job, &ConversionJob::atGate, this, &ConversionQueue::openGate);
        // The turn is the tools': the check of the last one's result, which takes a fraction of
        // a tool's time, runs while the next file's tool starts.
        connect(item.job, &ConversionJob::toolsDone, this, [this, index] { releaseTurn(index); });
        connect(item.job, &ConversionJob::finished, this,
                [this, index](const ConvertResult &result) { itemDone(index, result); });
        item.job->start();
    }
    openGate();
    report();
    if (m_running == 0 && m_preparing == 0 && m_reported == m_next && (halted() || m_next >= count())) {
        m_ended = true;
        emit finished(m_next < count() || m_notStarted);
    }
}

void ConversionQueue::openGate()
{
    if (!m_started || m_ended)
        return;
    if (halted()) {
        // Nothing more is asked or started: the conversions that wait end as never started.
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
    while (m_gate < m_next) {
        Item &item = m_items[size_t(m_gate)];
        if (item.done) {
            // Over before its tools (refused, or failed while it was prepared): its turn has
            // come all the same.
            item.passed = true;
            ++m_gate;
            emit conversionStarted(m_gate - 1);
            continue;
        }
        if (!item.job || !item.job->isAtGate() || m_running >= m_maxRunning)
            break;
        if (halted()) {
            m_opening = false;
            return openGate();
        }
        const int index = m_gate++;
        item.passed = true;
        item.holdsTurn = true;
        --m_preparing;
        ++m_running;
        emit conversionStarted(index);
        item.job->passGate();
        // Its place among those prepared ahead is free for the next file.
        scheduleLaunch();
    }
    m_opening = false;
    report();
}

void ConversionQueue::releaseTurn(int index)
{
    Item &item = m_items[size_t(index)];
    if (!item.holdsTurn)
        return;
    item.holdsTurn = false;
    --m_running;
    openGate();
    scheduleLaunch();
}

void ConversionQueue::itemDone(int index, const ConvertResult &result)
{
    Item &item = m_items[size_t(index)];
    if (!item.passed)
        --m_preparing;
    releaseTurn(index);
    item.done = true;
    item.result = result;
    if (item.job) {
        item.job->deleteLater();
        item.job = nullptr;
    }
    openGate();
    scheduleLaunch();
}

void ConversionQueue::report()
{
    if (halted()) {
        // Conversions prepared but not begun when the run was stopped end unannounced, as if
        // the run had never reached them.
        while (m_gate < m_next && m_items[size_t(m_gate)].done && !m_items[size_t(m_gate)].passed) {
            Item &item = m_items[size_t(m_gate++)];
            item.passed = true;
            item.silent = true;
            m_notStarted = true;
        }
    }
    // Reported in order, each after its turn was announced: a conversion that ends before an
    // earlier one waits for it.
    while (m_reported < m_gate && m_items[size_t(m_reported)].done) {
        const int reported = m_reported++;
        const Item &item = m_items[size_t(reported)];
        if (!item.silent)
            emit conversionFinished(reported, item.result);
    }
}
