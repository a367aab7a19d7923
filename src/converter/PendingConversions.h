// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

class ToolJob;

/// The WAV files that "Record next" hands to the MP3 encoder in the background, each with the
/// MP3 it is to become. A WAV is deleted once its MP3 is there; the main window checks every
/// two seconds and once more when it closes. Lives in the user-interface thread; the encoders
/// are tool jobs whose processes may outlive the program.
class PendingConversions : public QObject
{
    Q_OBJECT

public:
    explicit PendingConversions(QObject *parent = nullptr);
    ~PendingConversions() override;

    /// Adds a pair whose encoder this list does not know: its WAV goes once the MP3 exists.
    void AddPendingConversion(const QString &wav, const QString &mp3);

    /// Starts lame (a full path) on wav without waiting, writing wav with ".mp3" in place of
    /// its extension, titled with the WAV's name, tagged with the values that are not empty,
    /// at bitrateText read as kbit/s (192 when it is not a number), and adds the pair. The WAV
    /// goes only after this encoder has ended with exit code 0 and the MP3 is there. Returns
    /// false, adding nothing, for a file that is not a ".wav": its MP3 name would be itself.
    bool StartMp3Encoding(const QString &lame, const QString &wav, const QString &artist,
                          const QString &album, const QString &year, const QString &bitrateText);

    /// One pass over the pairs in order: a pair whose WAV is gone is dropped; a pair whose MP3
    /// is done has its WAV deleted and is dropped; every other pair stays. Returns true when no
    /// pair is left.
    bool UpdatePendingConversions();

    /// The pairs as a flat list: WAV at even indexes, its MP3 after it.
    QStringList entries() const;
    int count() const { return int(m_pairs.size()); }
    bool isEmpty() const { return m_pairs.empty(); }
    /// Encoders started here whose end has not been noticed yet.
    int runningEncoders() const;

private:
    enum class Encoder { Unknown, Running, Succeeded, Failed };
    struct Pair
    {
        QString wav;
        QString mp3;
        ToolJob *job = nullptr;
        Encoder encoder = Encoder::Unknown;
    };
    bool mp3Done(const Pair &pair) const;

    std::vector<Pair> m_pairs;
};
