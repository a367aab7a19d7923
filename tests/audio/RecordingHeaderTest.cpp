// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
// The header a recording is written with: the plain WAV header of the template's wave format,
// which old readers such as Python's wave module take, with the room to turn RF64 in place.
#include "audio/AudioEngine.h"
#include "audio/AudioStreams.h"
#include "audio/MediaDevice.h"
#include "audio/SoundFiles.h"
#include "audio/WavHeader.h"

#include "AudioTestTools.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <gtest/gtest.h>

#include <sndfile.h>

namespace {

// Checks that a recording comes out with a plain WAV header in the template's wave format. Head
// reads a file's first bytes, HeaderOf parses them with WavHeader::Parse, and PythonWave gives a
// second reader's view. The first test records on the virtual card through MediaDevice and
// compares the saved header with the template's. The second writes each subtype directly through
// RecordingWriter, then checks tags, sizes and what libsndfile and Python read back.
const QString Template = QStringLiteral(WAVORIN_PROGRAM_DIR "bin/main.wav");

QByteArray Head(const QString &path, int bytes = 4096)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array instead of failing here, so the parse step
    // is where the test reports it.
    return file.open(QIODevice::ReadOnly) ? file.read(bytes) : QByteArray();
}

WavHeader::Found HeaderOf(const QString &path)
{
    WavHeader::Found found;
    QString error;
    // EXPECT rather than ASSERT, so on a parse failure the caller carries on with a default Found
    // and its own checks fail too.
    EXPECT_TRUE(WavHeader::Parse(Head(path), &found, &error)) << path.toStdString() << ": " << error.toStdString();
    return found;
}

// What Python's wave module reads of a file: "channels width rate frames", or its error.
QString PythonWave(const QString &path)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // A missing python3 gives text that never matches the expected numbers, so the comparison
    // fails instead of being skipped.
    if (python.isEmpty())
        return QStringLiteral("no python3");
    QProcess p;
    // The assert makes the script fail when readframes returns fewer bytes than frames times
    // channels times width, as happens when the header claims more data than the file holds.
    p.start(python, {QStringLiteral("-c"),
                     QStringLiteral("import sys, wave\n"
                                    "w = wave.open(sys.argv[1], 'rb')\n"
                                    "n = w.getnframes()\n"
                                    "assert len(w.readframes(n)) == n * w.getnchannels() * w.getsampwidth()\n"
                                    "print(w.getnchannels(), w.getsampwidth(), w.getframerate(), n)\n"),
                     path});
    if (!p.waitForFinished(20000))
        return QStringLiteral("python3 did not end");
    // Standard error is joined to the output so that a traceback shows in the failure message.
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
}

// A recording on the virtual card, saved, has the template's format tag and "fmt " chunk, and
// Python's wave module reads every frame of it.
TEST(RecordingHeaderTest, SavedRecordingIsAPlainWavLikeTheTemplate)
{
    ScopedEnv card("WAVORIN_AUDIO", "virtual");
    QTemporaryDir dir;
    const QString doc = dir.path() + QStringLiteral("/take.wav");
    // Recording into a copy of the template makes the document start with the template's wave
    // format.
    ASSERT_TRUE(QFile::copy(Template, doc));
    AudioEngine engine;
    MediaDevice device(engine);
    device.setFileName(doc);
    ASSERT_TRUE(device.open());
    ASSERT_TRUE(device.startRecording()) << device.errorText().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return device.length() >= 700; }, 5000));
    ASSERT_TRUE(device.stop());
    ASSERT_TRUE(device.save()) << device.errorText().toStdString();

    const WavHeader::Found recorded = HeaderOf(doc);
    const WavHeader::Found designed = HeaderOf(Template);
    // Tag 1 is integer PCM, so this also requires the template itself to be PCM.
    EXPECT_EQ(recorded.header.formatTag, 1);
    EXPECT_EQ(recorded.header.formatTag, designed.header.formatTag);
    EXPECT_EQ(recorded.header.channels, designed.header.channels);
    EXPECT_EQ(recorded.header.sampleRate, designed.header.sampleRate);
    EXPECT_EQ(recorded.header.bitsPerSample, designed.header.bitsPerSample);
    // hasRoom means the header keeps space to be rewritten as RF64 in place.
    EXPECT_TRUE(recorded.hasRoom);
    EXPECT_TRUE(Head(doc).startsWith("RIFF"));

    const ReadSound back = ReadBack(doc);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ((back.format & SF_FORMAT_TYPEMASK), SF_FORMAT_WAV);
    EXPECT_EQ(CounterBreak(back.samples), -1);
    // The expected "2 2 44100" assumes a stereo, 16-bit, 44100 Hz template; the frame count is
    // taken from libsndfile.
    EXPECT_EQ(PythonWave(doc), QStringLiteral("2 2 44100 %1").arg(back.frames));
}

// Every subtype a template can have is written with its own tag and read back whole; the
// integer ones by Python too. Odd byte counts end in the pad byte the RIFF size counts.
TEST(RecordingHeaderTest, EveryRecordableFormatReadsBack)
{
    // tag is the WAVE format tag expected for the subtype: 1 integer PCM, 3 float, 6 A-law, 7
    // mu-law. python is false where the wave module reads only integer PCM.
    struct Case { const char *name; int subtype; int channels; int tag; int bits; bool python; };
    const Case cases[] = {
        {"8-bit mono", SF_FORMAT_PCM_U8, 1, 1, 8, true},
        {"16-bit stereo", SF_FORMAT_PCM_16, 2, 1, 16, true},
        {"24-bit stereo", SF_FORMAT_PCM_24, 2, 1, 24, true},
        {"32-bit mono", SF_FORMAT_PCM_32, 1, 1, 32, true},
        {"float stereo", SF_FORMAT_FLOAT, 2, 3, 32, false},
        {"mu-law mono", SF_FORMAT_ULAW, 1, 7, 8, false},
        {"A-law mono", SF_FORMAT_ALAW, 1, 6, 8, false},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.path() + QStringLiteral("/%1.wav").arg(c.subtype);
        // The bytes per sample come from a QAudioFormat with only the sample format set, matching
        // what the writer is fed.
        const QAudioFormat::SampleFormat sampleFormat = SoundFiles::CaptureSampleFormat(c.subtype);
        QString error;
        auto writer = RecordingWriter::create(path, 22050, c.channels, c.subtype, sampleFormat, &error);
        ASSERT_TRUE(writer) << error.toStdString();
        // An odd frame count gives odd data sizes for 8-bit mono, mu-law and A-law, for example
        // 1001 bytes, so the pad byte is exercised.
        const qint64 frames = 1001;
        QAudioFormat format;
        format.setSampleFormat(sampleFormat);
        std::vector<char> block(size_t(frames * c.channels * format.bytesPerSample()), 0);
        for (qint64 i = 0; i < frames * c.channels; ++i)
            SoundCard::VirtualSample(i * 97, sampleFormat, block.data() + i * format.bytesPerSample());
        ASSERT_TRUE(writer->write(block.data(), frames, &error)) << error.toStdString();
        ASSERT_TRUE(writer->finish(&error)) << error.toStdString();

        const WavHeader::Found found = HeaderOf(path);
        EXPECT_EQ(found.header.formatTag, c.tag);
        EXPECT_EQ(found.header.bitsPerSample, c.bits);
        const qint64 dataBytes = frames * found.header.blockAlign();
        EXPECT_EQ(found.dataBytes, dataBytes);
        const QByteArray head = Head(path, 8);
        // The RIFF size at byte offset 4 counts everything after the 8 bytes of "RIFF" and the
        // size itself.
        EXPECT_EQ(qFromLittleEndian<quint32>(head.constData() + 4),
                  quint32(QFile(path).size() - 8));
        // For 8-bit mono this is dataOffset + 1001 + 1; for 16-bit stereo it is dataOffset + 4004,
        // with no pad.
        EXPECT_EQ(QFile(path).size(), found.dataOffset + dataBytes + (dataBytes & 1));

        SF_INFO info{};
        SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
        ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
        // Equality with SF_FORMAT_WAV rules out the extensible WAV header.
        EXPECT_EQ(info.format, SF_FORMAT_WAV | c.subtype);
        EXPECT_EQ(info.frames, frames);
        sf_close(file);
        if (c.python)
            EXPECT_EQ(PythonWave(path), QStringLiteral("%1 %2 22050 %3").arg(c.channels).arg(c.bits / 8).arg(frames));
    }
}

} // namespace
