// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include "audio/MediaDevice.h"
#include "playlist/PlayListPlayer.h"

class AudioEngine;

/// The playlist's player: a media device of its own on the program's audio engine, apart from
/// every document's device. The engine must outlive it.
class PlayListDevice : public PlayListPlayer
{
public:
    explicit PlayListDevice(AudioEngine &engine);

    bool open(const QString &path) override;
    bool play() override;
    bool isPlaying() const override;
    bool isStopped() const override;
    qint64 position() const override;
    qint64 length() const override;
    bool stop() override;
    bool close() override;
    QString errorText() const override;
    QString failure() const override;

    MediaDevice &device() { return m_device; }

private:
    MediaDevice m_device;
};
