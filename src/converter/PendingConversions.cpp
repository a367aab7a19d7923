// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "converter/PendingConversions.h"

#include "converter/ConversionTable.h"
#include "files/ToolJob.h"
#include "files/TypeLists.h"

#include <QFile>
#include <QFileInfo>

PendingConversions::PendingConversions(QObject *parent)
    : QObject(parent)
{
}

// An encoder still running when the program ends is left to finish its MP3: the user chose to
// close anyway. Its job lets the process run on (see StartMp3Encoding).
PendingConversions::~PendingConversions() = default;

void PendingConversions::AddPendingConversion(const QString &wav, const QString &mp3)
{
    m_pairs.push_back(Pair{wav, mp3, nullptr, Encoder::Unknown});
}

bool PendingConversions::StartMp3Encoding(const QString &lame, const QString &wav,
                                          const QString &artist, const QString &album,
                                          const QString &year, const QString &bitrateText)
{
    if (ExtensionOf(wav).compare(QLatin1String(".wav"), Qt::CaseInsensitive) != 0)
        return false;
    const QString mp3 = PathWithoutExtension(wav) + QStringLiteral(".mp3");

    auto *job = new ToolJob(this);
    // No pipes: the encoder must be able to go on writing after the program has ended.
    job->setOutput(ToolJob::Output::Discarded);
    job->setLetRunOnDestruction(true);
    m_pairs.push_back(Pair{wav, mp3, job, Encoder::Running});
    connect(job, &ToolJob::ended, this, [this, job] {
        for (Pair &pair : m_pairs) {
            if (pair.job == job)
                pair.encoder = job->succeeded() ? Encoder::Succeeded : Encoder::Failed;
        }
    });
    job->start(lame, BackgroundMp3Arguments(wav, mp3, artist, album, year, bitrateText));
    return true;
}

int PendingConversions::runningEncoders() const
{
    int running = 0;
    for (const Pair &pair : m_pairs)
        running += pair.encoder == Encoder::Running ? 1 : 0;
    return running;
}

bool PendingConversions::mp3Done(const Pair &pair) const
{
    switch (pair.encoder) {
    case Encoder::Running:
    case Encoder::Failed:
        // A file that is still being read can be deleted here, and a failed encoder's MP3 is
        // no copy of the WAV: in both cases the WAV stays.
        return false;
    case Encoder::Succeeded: {
        const QFileInfo mp3(pair.mp3);
        return mp3.isFile() && mp3.size() > 0;
    }
    case Encoder::Unknown:
        return QFileInfo::exists(pair.mp3);
    }
    return false;
}

bool PendingConversions::UpdatePendingConversions()
{
    for (auto it = m_pairs.begin(); it != m_pairs.end();) {
        bool drop = false;
        if (!QFileInfo::exists(it->wav))
            drop = true;
        else if (mp3Done(*it) && QFile::remove(it->wav))
            drop = true;
        if (!drop) {
            ++it;
            continue;
        }
        if (it->job && it->job->hasEnded())
            it->job->deleteLater();
        else if (it->job) // still encoding a WAV that was removed by hand
            connect(it->job, &ToolJob::ended, it->job, &QObject::deleteLater);
        it = m_pairs.erase(it);
    }
    return m_pairs.empty();
}

QStringList PendingConversions::entries() const
{
    QStringList list;
    for (const Pair &pair : m_pairs)
        list << pair.wav << pair.mp3;
    return list;
}
