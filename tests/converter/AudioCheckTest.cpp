// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "converter/AudioCheck.h"

#include "ConverterTestSupport.h"
#include "TestFolders.h"
#include "converter/TargetNaming.h"
#include "files/TypeLists.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <cmath>

namespace {
QString tool(const QString &name)
{
    return QStringLiteral(WAVORIN_PROGRAM_DIR "bin/") + name;
}

QString ffprobe()
{
    return tool(QStringLiteral("ffprobe"));
}

int run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start();
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

class AudioCheckTest : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return m_dir.path() + QLatin1Char('/') + name; }
    QTemporaryDir m_dir;
};
} // namespace

// Every type the converter writes is read back as that type with its length, whichever of
// the three readers it needs; a result of another type or length is named as such.
TEST_F(AudioCheckTest, ReadsEveryTargetType)
{
    const QString wav = path("tone.wav");
    ASSERT_TRUE(WriteToneWav(wav, 1500));
    const AudioCheck source = CheckAudioFile(wav, ffprobe());
    ASSERT_TRUE(source.readable) << source.reason.toStdString();
    EXPECT_EQ(source.type, "wav");
    EXPECT_EQ(source.sampleRate, 44100);
    EXPECT_EQ(source.channels, 2);
    EXPECT_DOUBLE_EQ(source.seconds, 1.5);
    for (const QString &item : TargetFormatItems().mid(3)) {
        const QString ext = item.toLower();
        SCOPED_TRACE(ext.toStdString());
        const QString file = path("tone." + ext);
        ASSERT_TRUE(MakeSoundFile(file, 1500));
        const AudioCheck check = CheckAudioFile(file, ffprobe());
        ASSERT_TRUE(check.readable) << check.reason.toStdString();
        EXPECT_TRUE(HoldsType(check, "." + item)) << check.type.toStdString();
        EXPECT_GT(check.channels, 0);
        EXPECT_LE(std::fabs(check.seconds - 1.5), LengthTolerance(source, check)) << check.seconds;
        EXPECT_EQ(ResultProblem(source, check, ext), QString());
        EXPECT_TRUE(ResultProblem(source, check, ".wav").contains(", not WAV"));
    }
    // An Ogg file that holds Opus is no Ogg Vorbis file.
    const QString opusInOgg = path("opus.ogg");
    ASSERT_EQ(run(tool("ffmpeg"), {"-v", "error", "-i", wav, "-c:a", "libopus", opusInOgg}), 0);
    const AudioCheck opus = CheckAudioFile(opusInOgg, ffprobe());
    EXPECT_TRUE(HoldsType(opus, "opus"));
    EXPECT_EQ(ResultProblem(source, opus, "ogg"), QString("the result holds OPUS, not OGG"));
    // A sound of another length.
    const QString longer = path("longer.wav");
    ASSERT_TRUE(WriteToneWav(longer, 2500));
    EXPECT_EQ(ResultProblem(source, CheckAudioFile(longer, ffprobe()), "wav"),
              QString("the result lasts 2.50 s, the source 1.50 s"));
}

// MP3 files are counted frame by frame: one without a length tag, whose length libsndfile
// only guesses from its first frame, still shows its full length.
TEST_F(AudioCheckTest, Mp3WithoutLengthTag)
{
    const QString wav = path("tone.wav");
    ASSERT_TRUE(WriteToneWav(wav, 5000));
    const QString mp3 = path("untagged.mp3");
    ASSERT_EQ(run(tool("lame"), {"--quiet", "-t", "-V2", wav, mp3}), 0);
    const AudioCheck check = CheckAudioFile(mp3, ffprobe());
    ASSERT_TRUE(check.readable) << check.reason.toStdString();
    EXPECT_EQ(check.type, "mp3");
    EXPECT_NEAR(check.seconds, 5.0, 0.1);
}

// Outputs cut off by a full disk are found short however their headers read, also those of
// the tools that end such a run with exit code 0 (lame --decode, ffmpeg's Ogg, Opus and FLAC
// writers).
TEST_F(AudioCheckTest, CutOffOutputsAreShort)
{
    const QString wav = path("tone.wav");
    ASSERT_TRUE(WriteToneWav(wav, 5000));
    const QString mp3 = path("tone.mp3");
    ASSERT_TRUE(MakeSoundFile(mp3, 5000));
    const QString ogg = path("tone.ogg");
    ASSERT_TRUE(MakeSoundFile(ogg, 5000));
    struct Case { const char *name; const char *tool; QStringList arguments; };
    const Case cases[] = {
        {"decoded.wav", "lame", {"--decode", mp3, "OUT"}},
        {"encoded.mp3", "lame", {"-b192", wav, "OUT"}},
        {"decoded-ogg.wav", "oggdec", {ogg, "-o", "OUT"}},
        {"encoded.ogg", "oggenc", {wav, "-b", "192", "-o", "OUT"}},
        {"ffmpeg.ogg", "ffmpeg", {"-i", wav, "OUT", "-y"}},
        {"ffmpeg.opus", "ffmpeg", {"-i", wav, "OUT", "-y"}},
        {"ffmpeg.flac", "ffmpeg", {"-i", wav, "OUT", "-y"}},
        {"ffmpeg.m4a", "ffmpeg", {"-i", wav, "OUT", "-y"}},
        {"ffmpeg.wma", "ffmpeg", {"-i", wav, "OUT", "-y"}},
        {"ffmpeg.aif", "ffmpeg", {"-i", wav, "OUT", "-y"}},
    };
    const AudioCheck source = CheckAudioFile(wav, ffprobe());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The whole output first, to size a disk that holds half of it.
        QStringList arguments = c.arguments;
        const qsizetype out = arguments.indexOf("OUT");
        arguments[out] = path(c.name);
        ASSERT_EQ(run(tool(c.tool), arguments), 0);
        const AudioCheck whole = CheckAudioFile(path(c.name), ffprobe());
        EXPECT_EQ(ResultProblem(source, whole, ExtensionOf(c.name)), QString());

        SmallDisk disk(QFileInfo(path(c.name)).size() / 2);
        if (!disk.mounted())
            GTEST_SKIP() << "no rights to mount a small disk here";
        arguments[out] = disk.path() + c.name;
        run(tool(c.tool), arguments);
        const AudioCheck cut = CheckAudioFile(disk.path() + c.name, ffprobe());
        EXPECT_NE(ResultProblem(source, cut, ExtensionOf(c.name)), QString());
        if (cut.readable)
            EXPECT_LT(cut.seconds, 4.0);
    }
}

// Files that hold no sound are no readable sound, with a reason.
TEST_F(AudioCheckTest, NoSound)
{
    ASSERT_TRUE(WriteAll(path("text.wav"), "This is no sound at all.\n"));
    ASSERT_TRUE(WriteAll(path("text.mp3"), "This is no sound at all.\n"));
    ASSERT_TRUE(WriteAll(path("text.m4a"), "This is no sound at all.\n"));
    ASSERT_TRUE(WriteAll(path("empty.ogg"), ""));
    ASSERT_TRUE(WriteToneWav(path("silent.wav"), 0));
    QDir().mkpath(path("folder.wav"));
    for (const char *name : {"text.wav", "text.mp3", "text.m4a", "empty.ogg", "silent.wav",
                             "folder.wav", "missing.wav"}) {
        SCOPED_TRACE(name);
        const AudioCheck check = CheckAudioFile(path(name), ffprobe());
        EXPECT_FALSE(check.readable);
        EXPECT_FALSE(check.reason.isEmpty());
    }
    // Without ffprobe, the types only it reads cannot be vouched for.
    ASSERT_TRUE(MakeSoundFile(path("tone.m4a")));
    const AudioCheck unchecked = CheckAudioFile(path("tone.m4a"), path("no-ffprobe"));
    EXPECT_FALSE(unchecked.readable);
    EXPECT_TRUE(unchecked.reason.contains("missing")) << unchecked.reason.toStdString();
}
