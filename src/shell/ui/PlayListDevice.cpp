// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "shell/ui/PlayListDevice.h"

// Every call forwards to this device, which is separate from the documents' devices.
PlayListDevice::PlayListDevice(AudioEngine &engine)
    : m_device(engine)
{
}

bool PlayListDevice::open(const QString &path)
{
    // The device takes its file name from setFileName, so the name must be set before open.
    m_device.setFileName(path);
    return m_device.open();
}

bool PlayListDevice::play()
{
    return m_device.play();
}

bool PlayListDevice::isPlaying() const
{
    // isPlaying and isStopped each test one mode; in any other mode both are false.
    return m_device.mode() == MediaDevice::Mode::Playing;
}

bool PlayListDevice::isStopped() const
{
    return m_device.mode() == MediaDevice::Mode::Stopped;
}

qint64 PlayListDevice::position() const
{
    return m_device.position();
}

qint64 PlayListDevice::length() const
{
    return m_device.length();
}

bool PlayListDevice::stop()
{
    return m_device.stop();
}

bool PlayListDevice::close()
{
    return m_device.close();
}

QString PlayListDevice::errorText() const
{
    return m_device.errorText();
}

QString PlayListDevice::failure() const
{
    return m_device.failure();
}
