// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "converter/PendingConversions.h"

#include "converter/ConversionTable.h"
#include "files/TypeLists.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

PendingConversions::PendingConversions(QObject *parent)
    : QObject(parent)
{
}

PendingConversions::~PendingConversions()
{
    // An encoder still running when the program ends is left to finish its MP3: the user
    // chose to close anyway. Its process object is let go instead of destroyed, because
    // destroying it would kill the encoder.
    for (QProcess *process : findChildren<QProcess *>(Qt::FindDirectChildrenOnly)) {
        if (process->state() != QProcess::NotRunning) {
            process->disconnect();
            process->setParent(nullptr);
        }
    }
}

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

    auto *process = new QProcess(this);
    process->setProgram(lame);
    process->setArguments(BackgroundMp3Arguments(wav, mp3, artist, album, year, bitrateText));
    // No pipes: the encoder must be able to go on writing after the program has ended.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());

    m_pairs.push_back(Pair{wav, mp3, process, Encoder::Running});
    connect(process, &QProcess::finished, this, [this, process](int code, QProcess::ExitStatus status) {
        for (Pair &pair : m_pairs) {
            if (pair.process == process)
                pair.encoder = status == QProcess::NormalExit && code == 0 ? Encoder::Succeeded
                                                                            : Encoder::Failed;
        }
    });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        for (Pair &pair : m_pairs) {
            if (pair.process == process)
                pair.encoder = Encoder::Failed;
        }
    });
    process->start();
    return true;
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
        if (it->process && it->process->state() == QProcess::NotRunning)
            it->process->deleteLater();
        else if (it->process) // still encoding a WAV that was removed by hand
            connect(it->process, &QProcess::finished, it->process, &QObject::deleteLater);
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
