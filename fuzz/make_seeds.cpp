// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// Writes the seed corpora of the fuzz targets into a folder: the project's own language list,
// language files and themes, and settings files, pictures and sound files made here.
//   fuzz_make_seeds SEEDS DATA
#include "PictureFiles.h"

#include "storage/AppSettings.h"
#include "storage/InitFileStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
// Root folder of all seeds, set by main before any seed function runs.
QString g_seeds;

// Each fuzz target gets a subfolder named after it under the root; a file that cannot be opened is
// skipped without a message.
void put(const char *target, const QString &name, const QByteArray &bytes)
{
    const QString folder = g_seeds + QLatin1Char('/') + QLatin1String(target) + QLatin1Char('/');
    QDir().mkpath(folder);
    QFile file(folder + name);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// An unreadable file gives empty bytes, so a missing data file becomes an empty seed rather than
// an error.
QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes the settings' own entries first, then the extra key/value pairs into the same XML store,
// and returns the file as it would be saved.
QByteArray settingsFile(const AppSettings &s, const QList<QPair<QString, QString>> &extra)
{
    InitFileStore store(InitFileStore::Mode::Xml);
    s.WriteEntries(store);
    for (const auto &[key, value] : extra)
        store.WriteString(key, value);
    return store.fileBytes();
}

void settingsSeeds()
{
    const AppSettings designed = AppSettings::Designed(QStringLiteral("/home/user/.local/share/Pellmore/Wavorin/"));
    const QList<QPair<QString, QString>> usual = {
        {"WindowPos", "100;80;650;451"},       {"WindowPos_Conv", "Maximized"},
        {"WindowPos_FilePool", "33;44;640;470"}, {"WindowPos_PlayList", "-5;7;640;480"},
        {"UseBuildInFont", "0"}, {"UseFontSettings", "1"}, {"UseFontHeight", "1"},
        {"FontDefName", "DejaVu Sans"}, {"FontDefColor", "0"}, {"FontDefHeight", "-14"},
        {"FontDefSize", "11"}, {"FontDefPitch", "0"}, {"FontDefCharset", "1"}};
    AppSettings full = designed;
    full.id3Artist = QStringLiteral("The <Band> & Co");
    full.recentFolders = {"/music/out/", "/music/mp3/"};
    full.recentFiles = {"/music/a.wav", "/music/b.mp3", "/music/c.wav"};
    full.convFormat = 4;
    // Extreme placements and font values (the largest and smallest 32-bit integers) for the
    // clamping paths of the settings target.
    const QList<QPair<QString, QString>> hostile = {
        {"WindowPos", "100000;100000;100000;100000"}, {"WindowPos_Conv", "2147483647;2147483647;2147483647;2147483647"},
        {"UseFontHeight", "1"}, {"FontDefHeight", "-2147483648"}, {"FontDefPitch", "-3000"}};
    put("settings", "designed.ini", settingsFile(designed, usual));
    put("settings", "full.ini", settingsFile(full, usual));
    put("settings", "hostile.ini", settingsFile(designed, hostile));
    // Written by hand: tags nested inside values, a Recent0 value holding an unclosed Recent1 tag,
    // and a lone byte above 0x7F that is not valid UTF-8.
    put("settings", "injected.ini",
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<InitFile>\r\n"
        "  <ID3Artist>A<CustBackgroundImage>b.jpg</CustBackgroundImage></ID3Artist>\r\n"
        "  <ProjectDir>/home/M\xFCller/</ProjectDir>\r\n  <Recent0>/m/<Recent1>x</Recent0>\r\n"
        "</InitFile>\r\n");
    // The four settings files are read back from the settings folder, so they must have been put
    // there first.
    for (const char *name : {"designed.ini", "full.ini", "hostile.ini", "injected.ini"})
        put("store_xml", QLatin1String(name), read(g_seeds + "/settings/" + QLatin1String(name)));

    // A plain-mode store written through WriteString, so the seed has the layout the store itself
    // produces.
    InitFileStore record(InitFileStore::Mode::Plain);
    record.WriteString("InstallationDirectory", "/usr/lib/wavorin/");
    record.WriteString("LanguageFile", "Languages.ini");
    record.WriteString("IniFile", "Wavorin.ini");
    record.WriteString("Version", "Version 1.750 (12.09.2018)");
    record.WriteString("InstallDate", "2024-01-02 03:04:05");
    put("store_plain", "Installation.ini", record.fileBytes());
    // Written literally as one key="value" line ending in CR LF.
    put("store_plain", "SavePath.ini", "ApplicationStorage=\"Portable\"\r\n");
}

void dataSeeds(const QString &data)
{
    // Each project data file seeds both the plain store target and the language target.
    for (const char *name : {"Languages.ini", "Lang_Deutsch.lng", "Lang_Francais.lng"}) {
        const QByteArray bytes = read(data + QLatin1Char('/') + QLatin1String(name));
        put("store_plain", QLatin1String(name), bytes);
        put("language", QLatin1String(name), bytes);
    }
    // The French file as an older, Latin-1 one.
    const QByteArray french = read(data + QStringLiteral("/Lang_Francais.lng"));
    // Re-encoding to Latin-1 turns each accented character into one byte, and any character
    // outside Latin-1 becomes '?'.
    put("language", QStringLiteral("Lang_Francais_latin1.lng"), QString::fromUtf8(french).toLatin1());
    const QDir themes(data + QStringLiteral("/Themes"));
    // Only files ending in .wvthm are taken; each one seeds the theme target and the XML store
    // target.
    for (const QString &name : themes.entryList({QStringLiteral("*.wvthm")}, QDir::Files)) {
        const QByteArray bytes = read(themes.filePath(name));
        put("theme", name, bytes);
        put("store_xml", name, bytes);
    }
}

void pictureSeeds()
{
    put("jpeg", "rgb.jpg", MakeJpeg(24, 16));
    put("jpeg", "gray.jpg", MakeJpeg(16, 16, JpegColours::Gray));
    put("jpeg", "cmyk.jpg", MakeJpeg(16, 8, JpegColours::AdobeCmyk));
    put("jpeg", "progressive.jpg", MakeJpeg(32, 24, JpegColours::Rgb, true));
    put("jpeg", "progressive-gray.jpg", ProgressiveGreyJpeg(64, 64, false));
    put("jpeg", "empty-scans.jpg", EmptyScansJpeg(64, 64, 4));
}

void soundSeeds()
{
    // Container and sample type pairs; libsndfile may refuse a pair it was built without, and that
    // seed is then skipped below.
    const struct { const char *name; int format; int channels; } kinds[] = {
        {"pcm16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2},
        {"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1},
        {"u8.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1},
        {"pcm24.wavex", SF_FORMAT_WAVEX | SF_FORMAT_PCM_24, 2},
        {"rf64.wav", SF_FORMAT_RF64 | SF_FORMAT_PCM_16, 2},
        {"pcm16.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2},
        {"ulaw.au", SF_FORMAT_AU | SF_FORMAT_ULAW, 1},
        {"pcm16.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2},
        {"vorbis.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2},
        {"pcm16.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16, 1},
        {"layer3.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 2},
    };
    // 400 frames of a 0.5-amplitude sine, the same in both channels; 400 × 0.0627 ≈ 25 radians,
    // about four periods.
    const int frames = 400;
    std::vector<float> samples(size_t(frames) * 2);
    for (int i = 0; i < frames; ++i)
        samples[size_t(i) * 2] = samples[size_t(i) * 2 + 1] = float(0.5 * std::sin(i * 0.0627));
    for (const auto &k : kinds) {
        // The first byte of a sound seed picks the file's name (see sound_fuzz.cpp).
        const char *ext = std::strrchr(k.name, '.') + 1;
        const char *const names[] = {"wav", "mp3", "ogg", "flac", "aiff", "au", "raw", "caf"};
        char pick = 0;
        for (int i = 0; i < 8; ++i)
            if (std::strcmp(names[i], ext) == 0)
                pick = char(i);
        // The file is first written into the seeds root, then read into the seed and removed.
        const QString temp = g_seeds + QStringLiteral("/sound-") + QLatin1String(k.name);
        SF_INFO info{};
        info.samplerate = 44100;
        info.channels = k.channels;
        info.format = k.format;
        SNDFILE *file = sf_open(QFile::encodeName(temp).constData(), SFM_WRITE, &info);
        if (!file) {
            std::fprintf(stderr, "no seed %s: %s\n", k.name, sf_strerror(nullptr));
            continue;
        }
        // Interleaved frames built from the left channel of samples, one copy per channel of this
        // kind.
        std::vector<float> data(size_t(frames) * size_t(k.channels));
        for (int i = 0; i < frames; ++i)
            for (int c = 0; c < k.channels; ++c)
                data[size_t(i) * size_t(k.channels) + size_t(c)] = samples[size_t(i) * 2];
        sf_writef_float(file, data.data(), frames);
        sf_close(file);
        // The seed is the pick byte followed by the whole encoded file.
        put("sound", QLatin1String(k.name), QByteArray(1, pick) + read(temp));
        QFile::remove(temp);
    }
}
} // namespace

int main(int argc, char **argv)
{
    // QCoreApplication is created before the argument check.
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SEEDS DATA\n", argv[0]);
        return 2;
    }
    g_seeds = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_seeds);
    // The settings seeds must run first, since they read back their own files.
    settingsSeeds();
    dataSeeds(QString::fromLocal8Bit(argv[2]));
    pictureSeeds();
    soundSeeds();
    return 0;
}
