// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "ConverterTestSupport.h"

#include "TestFolders.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <cmath>

namespace {
const QStringList kTools = {"lame", "ffmpeg", "ffprobe", "oggenc", "oggdec"};

QString realTool(const QString &name)
{
    return QStringLiteral(WAVORIN_PROGRAM_DIR) + QStringLiteral("bin/") + name;
}

bool runQuietly(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // Standard input is the null device, so a tool that reads it sees end of input at once instead
    // of waiting; stdout and stderr are merged and never read.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start();
    // Success needs all three: finishing within 60 s, a normal exit (not a crash), and exit code
    // 0.
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
           && process.exitCode() == 0;
}

void addTags(const QJsonObject &tags, QMap<QString, QString> &into)
{
    // Keys are lowered, so "TITLE" and "title" share one entry; a later insert replaces an earlier
    // one, so stream tags read after format tags win.
    for (auto it = tags.begin(); it != tags.end(); ++it)
        into.insert(it.key().toLower(), it.value().toString());
}
} // namespace

bool WriteToneWav(const QString &path, int ms)
{
    const quint32 rate = 44100;
    // Example: ms = 300 gives 44100 * 300 / 1000 = 13230 frames, and 13230 * 4 = 52920 data bytes
    // (two channels of two bytes each).
    const quint32 frames = rate * quint32(ms) / 1000;
    const quint32 dataBytes = frames * 4;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // The RIFF size counts the 36 header bytes after this field plus the sample data.
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    // The fmt chunk holds: size 16, PCM (1), 2 channels, sample rate, byte rate rate * 4, block
    // align 4, 16 bits per sample.
    out << quint32(16) << quint16(1) << quint16(2) << rate << quint32(rate * 4) << quint16(4)
        << quint16(16);
    out.writeRawData("data", 4);
    out << dataBytes;
    for (quint32 i = 0; i < frames; ++i) {
        // Amplitude 8000 stays well inside the 16-bit range; each frame writes the same sample to
        // left and right.
        const auto sample = qint16(8000 * std::sin(2 * M_PI * 440 * i / rate));
        out << sample << sample;
    }
    return out.status() == QDataStream::Ok;
}

bool MakeSoundFile(const QString &path, int ms)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("wav"))
        return WriteToneWav(path, ms);
    // A temporary WAV beside the target is the encoder's input; it is removed whether or not
    // encoding succeeded.
    const QString wav = path + QStringLiteral(".tone.wav");
    if (!WriteToneWav(wav, ms))
        return false;
    bool ok = false;
    if (ext == QLatin1String("mp3"))
        ok = runQuietly(realTool("lame"), {"--quiet", "--tt", "fixture", wav, path});
    else if (ext == QLatin1String("ogg"))
        ok = runQuietly(realTool("oggenc"), {"-Q", wav, "-o", path});
    else
        ok = runQuietly(realTool("ffmpeg"), {"-v", "error", "-i", wav, path, "-y"});
    QFile::remove(wav);
    return ok;
}

ProbeResult ProbeFile(const QString &path)
{
    ProbeResult result;
    // ffprobe is looked up on PATH, not in the program's bin folder; if none is found the start
    // fails and the default result with ok false is returned.
    const QString ffprobe = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
    QProcess process;
    process.start(ffprobe, {"-v", "error", "-print_format", "json", "-show_format",
                            "-show_streams", path});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return result;
    const QJsonObject root = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    const QJsonObject format = root.value("format").toObject();
    // ok is true only when the JSON output has a non-empty "format" object.
    result.ok = !format.isEmpty();
    result.formatName = format.value("format_name").toString();
    // ffprobe reports the duration as a string; a missing value becomes 0.
    result.duration = format.value("duration").toString().toDouble();
    addTags(format.value("tags").toObject(), result.tags);
    for (const auto &stream : root.value("streams").toArray())
        addTags(stream.toObject().value("tags").toObject(), result.tags);
    return result;
}

ToolFolder::ToolFolder()
{
    for (const QString &tool : kTools)
        restore(tool);
}

void ToolFolder::restore(const QString &tool)
{
    const QFileInfo real(realTool(tool));
    QFile::remove(path() + tool);
    // QFile::link will not replace an existing name, hence the removal first; a symlink is
    // resolved so the new link points at the final file.
    QFile::link(real.isSymLink() ? real.symLinkTarget() : real.filePath(), path() + tool);
}

void ToolFolder::replace(const QString &tool, const QString &doubleScript)
{
    QFile::remove(path() + tool);
    // QFile::copy also refuses an existing destination, so the old entry is removed first; the
    // copy is then made executable for its owner and for others.
    QFile::copy(DoubleScript(doubleScript), path() + tool);
    QFile::setPermissions(path() + tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                             | QFile::ReadOther | QFile::ExeOther);
}

void ToolFolder::remove(const QString &tool)
{
    QFile::remove(path() + tool);
}

QString DoubleScript(const QString &name)
{
    return QStringLiteral(WAVORIN_TEST_DATA_DIR) + QStringLiteral("tool-doubles/") + name;
}
