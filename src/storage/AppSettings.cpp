// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "storage/AppSettings.h"

#include "storage/InitFileStore.h"

namespace {
constexpr int kListEntries = 20;

// The file's number-typed check boxes read as ticked for any value but 0.
bool readTick(InitFileStore &store, const char *key, bool missing)
{
    return store.ReadInteger(QLatin1String(key), missing ? 1 : 0) != 0;
}

QStringList readList(InitFileStore &store, const QString &word)
{
    QStringList items;
    for (int i = 0; i < kListEntries; ++i) {
        const QString value = store.ReadString(word + QString::number(i), QString());
        if (!value.isEmpty())
            items << value;
    }
    return items;
}
} // namespace

AppSettings AppSettings::Designed(const QString &storageFolder)
{
    AppSettings s;
    s.projectDir = storageFolder + QStringLiteral("Recording/");
    return s;
}

AppSettings AppSettings::FromStore(InitFileStore &store, const QString &storageFolder)
{
    AppSettings s;
    const QString defaultProject = storageFolder + QStringLiteral("Recording/");
    s.projectDir = store.ReadString(QStringLiteral("ProjectDir"), defaultProject);
    s.autoSuffix = store.ReadString(QStringLiteral("AutoSuffix"), QStringLiteral("Audio_"));
    s.autoClose = readTick(store, "AutoClose", true);
    s.autoMP3 = readTick(store, "AutoMP3", false);
    s.useMilliseconds = readTick(store, "UseMilliseconds", false);
    s.displayTheme = store.ReadString(QStringLiteral("DisplayTheme"), QStringLiteral("StyleStandard.wvthm"));
    s.recordLimit = readTick(store, "RecordLimit", false);
    s.autoNext = readTick(store, "AutoNext", false);
    s.useFilePool = readTick(store, "UseFilePool", true);
    s.recordTime = store.ReadString(QStringLiteral("RecordTime"), QStringLiteral("3000"));
    s.mp3Bitrate = store.ReadString(QStringLiteral("MP3Bitrate"), QStringLiteral("128"));
    s.autoPlayback = readTick(store, "AutoPlayback", false);
    s.deleteTempFiles = readTick(store, "DeleteTempFiles", false);
    s.id3Artist = store.ReadString(QStringLiteral("ID3Artist"), QString());
    s.id3Album = store.ReadString(QStringLiteral("ID3Album"), QString());
    s.id3Year = store.ReadString(QStringLiteral("ID3Year"), QString());
    s.convMp3Bitrate = store.ReadString(QStringLiteral("ConvMP3Bitrate"), QStringLiteral("192"));
    s.convId3Artist = store.ReadString(QStringLiteral("ConvID3Artist"), QString());
    s.convId3Album = store.ReadString(QStringLiteral("ConvID3Album"), QString());
    s.convId3Year = store.ReadString(QStringLiteral("ConvID3Year"), QString());
    s.convFormat = store.ReadInteger(QStringLiteral("ConvFormat"), 0);
    s.openConverter = readTick(store, "OpenConverter", false);
    s.converterAutoClose = readTick(store, "ConverterAutoClose", true);
    s.startPos = readTick(store, "StartPos", false);
    s.endPos = readTick(store, "EndPos", false);
    s.custBackgroundImage = store.ReadString(QStringLiteral("CustBackgroundImage"), QString());
    s.recentFolders = readList(store, QStringLiteral("RecentFolder"));
    s.recentFiles = readList(store, QStringLiteral("Recent"));
    return s;
}

void AppSettings::WriteEntries(InitFileStore &store) const
{
    store.WriteString(QStringLiteral("ProjectDir"), projectDir);
    store.WriteString(QStringLiteral("AutoSuffix"), autoSuffix);
    store.WriteInteger(QStringLiteral("AutoClose"), autoClose);
    store.WriteInteger(QStringLiteral("AutoMP3"), autoMP3);
    store.WriteInteger(QStringLiteral("UseMilliseconds"), useMilliseconds);
    store.WriteString(QStringLiteral("DisplayTheme"), displayTheme);
    store.WriteInteger(QStringLiteral("RecordLimit"), recordLimit);
    store.WriteInteger(QStringLiteral("AutoNext"), autoNext);
    store.WriteInteger(QStringLiteral("UseFilePool"), useFilePool);
    store.WriteString(QStringLiteral("RecordTime"), recordTime);
    store.WriteString(QStringLiteral("MP3Bitrate"), mp3Bitrate);
    store.WriteInteger(QStringLiteral("AutoPlayback"), autoPlayback);
    store.WriteInteger(QStringLiteral("DeleteTempFiles"), deleteTempFiles);
    store.WriteString(QStringLiteral("ID3Artist"), id3Artist);
    store.WriteString(QStringLiteral("ID3Album"), id3Album);
    store.WriteString(QStringLiteral("ID3Year"), id3Year);
    store.WriteString(QStringLiteral("ConvID3Year"), convId3Year);
    store.WriteString(QStringLiteral("ConvID3Artist"), convId3Artist);
    store.WriteString(QStringLiteral("ConvID3Album"), convId3Album);
    store.WriteString(QStringLiteral("ConvMP3Bitrate"), convMp3Bitrate);
    store.WriteInteger(QStringLiteral("ConvFormat"), convFormat);
    store.WriteInteger(QStringLiteral("OpenConverter"), openConverter);
    store.WriteInteger(QStringLiteral("ConverterAutoClose"), converterAutoClose);
    store.WriteInteger(QStringLiteral("StartPos"), startPos);
    store.WriteInteger(QStringLiteral("EndPos"), endPos);
    store.WriteString(QStringLiteral("CustBackgroundImage"), custBackgroundImage);
    for (int i = 0; i < recentFolders.size(); ++i)
        store.WriteString(QStringLiteral("RecentFolder") + QString::number(i), recentFolders.at(i));
    for (int i = 0; i < recentFiles.size(); ++i)
        store.WriteString(QStringLiteral("Recent") + QString::number(i), recentFiles.at(i));
}

const char *PlacementKey(int window)
{
    static const char *const keys[kPlacementWindows] = {"WindowPos", "WindowPos_Conv",
                                                        "WindowPos_FilePool", "WindowPos_PlayList"};
    return keys[window];
}

Placement ParsePlacement(const QString &text, const QRect &fallback)
{
    Placement placement;
    placement.rect = fallback;
    if (text == QLatin1String("Maximized")) {
        placement.maximized = true;
        return placement;
    }
    int values[4] = {fallback.left(), fallback.top(), fallback.width(), fallback.height()};
    const QStringList fields = text.split(QLatin1Char(';'));
    for (int i = 0; i < 4 && i < fields.size(); ++i) {
        // A field is a number when blanks, one sign and at least one digit make it up.
        const QString field = fields.at(i).trimmed();
        bool ok = false;
        const int value = field.toInt(&ok, 10);
        if (!ok)
            break;
        values[i] = value;
    }
    placement.rect = QRect(values[0], values[1], values[2], values[3]);
    return placement;
}

QString PlacementText(const Placement &placement)
{
    if (placement.maximized)
        return QStringLiteral("Maximized");
    return QStringLiteral("%1;%2;%3;%4")
        .arg(placement.rect.left())
        .arg(placement.rect.top())
        .arg(placement.rect.width())
        .arg(placement.rect.height());
}
