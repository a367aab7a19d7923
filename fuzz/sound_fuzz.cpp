// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// Sound files opened through the program's own sound-file code: the header, reading, seeking,
// the checks before a recording replaces a file, and the import of other types as WAV.
#include "FuzzSupport.h"

#include "audio/SoundFiles.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the name the file has; libsndfile looks at it for a few types.
    const char *const names[] = {"in.wav", "in.mp3", "in.ogg", "in.flac", "in.aiff", "in.au", "in.raw", "in.caf"};
    const QString path = FuzzFile(QLatin1String(names[data[0] % 8]), data + 1, size - 1);

    SoundReader reader;
    QString error;
    if (reader.open(path, &error)) {
        const SoundInfo info = reader.info();
        info.lengthMs();
        info.msToFrames(info.lengthMs());
        info.framesToMs(info.frames / 2);
        SoundFiles::CaptureSampleFormat(info.format);
        SoundFiles::RecordingSubtype(info.format);
        SoundFiles::IsWavContainer(info.format);
        const qint64 channels = info.channels;
        if (channels <= 64) {
            std::vector<float> floats(size_t(256 * channels));
            std::vector<short> shorts(size_t(256 * channels));
            qint64 total = 0;
            for (int block = 0; block < 64; ++block) {
                const qint64 n = reader.readFloat(floats.data(), 256);
                if (n <= 0)
                    break;
                total += n;
            }
            reader.seek(info.frames / 2);
            reader.readShort(shorts.data(), 256);
            reader.seek(0);
            reader.readShort(shorts.data(), 256);
            FUZZ_ASSERT(total >= 0);
        }
    }
    reader.close();
    SoundFiles::RecordingMayReplace(path, path, &error);
    SoundFiles::WriteWav(path, FuzzFolder() + QStringLiteral("out.wav"), &error);
    return 0;
}
