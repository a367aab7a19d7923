// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "storage/AppSettings.h"

#include "storage/InitFileStore.h"

#include <limits>

namespace {
// readList reads the keys word0 to word19, so a list in the file is cut to its first 20 entries.
constexpr int kListEntries = 20;

// The file's number-typed check boxes read as ticked for any value but 0.
bool readTick(InitFileStore &store, const char *key, bool missing)
{
    // missing chooses the default for an absent key: true gives 1 (ticked), false gives 0.
    return store.ReadInteger(QLatin1String(key), missing ? 1 : 0) != 0;
}

QStringList readList(InitFileStore &store, const QString &word)
{
    QStringList items;
    // Empty or absent entries are skipped and the rest keep their order. For example, Recent0="a",
    // no Recent1 and Recent2="b" give ["a", "b"].
    for (int i = 0; i < kListEntries; ++i) {
        const QString value = store.ReadString(word + QString::number(i), QString());
        if (!value.isEmpty())
            items << value;
    }
    return items;
}
} // namespace

// The settings before any settings file exists: the member defaults, apart from the project
// folder. storageFolder is expected to end in "/", so that "Recording/" lands inside it.
AppSettings AppSettings::Designed(const QString &storageFolder)
{
    AppSettings s;
    s.projectDir = storageFolder + QStringLiteral("Recording/");
    return s;
}

// Each key falls back to its own default when the file lacks it, so a settings file from an older
// or newer layout still loads. The text settings (record time, bitrates) are kept as read, with no
// check that they hold numbers. The recording bitrate defaults to "128" and the conversion bitrate
// to "192".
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

// Booleans go out as the integers 0 or 1, which readTick reads back as the same ticks.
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
    // The lists are written from index 0 with no gaps, so readList gets them back in the same
    // order. No key at or past a list's size is written here.
    for (int i = 0; i < recentFolders.size(); ++i)
        store.WriteString(QStringLiteral("RecentFolder") + QString::number(i), recentFolders.at(i));
    for (int i = 0; i < recentFiles.size(); ++i)
        store.WriteString(QStringLiteral("Recent") + QString::number(i), recentFiles.at(i));
}

// window must lie in 0 to kPlacementWindows - 1; it indexes the table directly, with no range
// check.
const char *PlacementKey(int window)
{
    static const char *const keys[kPlacementWindows] = {"WindowPos", "WindowPos_Conv",
                                                        "WindowPos_FilePool", "WindowPos_PlayList"};
    return keys[window];
}

namespace {
// A placement field: blanks, one sign and at least one digit make up a number; its value is
// held within the placement limit however many digits it has.
bool placementNumber(const QString &text, qint64 &value)
{
    // A sign with no digits after it, or an empty field, fails. Blanks inside the digits fail too,
    // so " -12 " gives -12 but "1 2" fails. On failure value is left as it was.
    const QString field = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < field.size() && (field[i] == QLatin1Char('+') || field[i] == QLatin1Char('-'))) {
        negative = field[i] == QLatin1Char('-');
        ++i;
    }
    if (i == field.size())
        return false;
    qint64 magnitude = 0;
    for (; i < field.size(); ++i) {
        const char16_t c = field[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        // Capping at every digit keeps magnitude at or below the limit, so even a very long run of
        // digits cannot overflow qint64.
        magnitude = qMin<qint64>(magnitude * 10 + (c - u'0'), kMaxPlacementPixels);
    }
    value = negative ? -magnitude : magnitude;
    return true;
}

// Expects low <= high, which every caller here meets.
qint64 clampTo(qint64 value, qint64 low, qint64 high)
{
    return value < low ? low : (value > high ? high : value);
}
} // namespace

// Only the exact text "Maximized" maximizes; the rect then stays the fallback. Otherwise the first
// four ";" fields replace left, top, width and height, and any further fields are ignored. Parsing
// stops at the first bad field, which keeps its fallback value along with all later ones. For
// example, "10;x;300;200" with fallback (0,0,640,480) gives (10,0,640,480).
Placement ParsePlacement(const QString &text, const QRect &fallback)
{
    Placement placement;
    placement.rect = fallback;
    if (text == QLatin1String("Maximized")) {
        placement.maximized = true;
        return placement;
    }
    qint64 values[4] = {fallback.left(), fallback.top(), fallback.width(), fallback.height()};
    const QStringList fields = text.split(QLatin1Char(';'));
    for (int i = 0; i < 4 && i < fields.size(); ++i) {
        if (!placementNumber(fields.at(i), values[i]))
            break;
    }
    const qint64 limit = kMaxPlacementPixels;
    placement.rect = QRect(int(clampTo(values[0], -limit, limit)), int(clampTo(values[1], -limit, limit)),
                           int(clampTo(values[2], 0, limit)), int(clampTo(values[3], 0, limit)));
    return placement;
}

QRect FitPlacement(const QRect &stored, const QList<QRect> &available)
{
    // A part of the top edge this wide stays on the screen, enough to take the window by it.
    constexpr qint64 kGrip = 48;
    // With no screens there is nothing to fit against, so the stored rect is kept.
    if (available.isEmpty())
        return stored;
    const qint64 left = stored.x(), top = stored.y(), width = stored.width(), height = stored.height();
    // An empty window still has a place: it counts as one pixel there.
    const qint64 spanW = qMax<qint64>(width, 1), spanH = qMax<qint64>(height, 1);

    // The screen the window lies most on; without any overlap, the one nearest to it.
    int best = -1;
    qint64 bestArea = 0;
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (int i = 0; i < available.size(); ++i) {
        const QRect &a = available.at(i);
        const qint64 ax = a.x(), ay = a.y(), aw = a.width(), ah = a.height();
        const qint64 overlapW = qMin(left + spanW, ax + aw) - qMax(left, ax);
        const qint64 overlapH = qMin(top + spanH, ay + ah) - qMax(top, ay);
        const qint64 area = overlapW > 0 && overlapH > 0 ? overlapW * overlapH : 0;
        const qint64 dx = qMax<qint64>(0, qMax(ax - (left + spanW), left - (ax + aw)));
        const qint64 dy = qMax<qint64>(0, qMax(ay - (top + spanH), top - (ay + ah)));
        const qint64 distance = dx * dx + dy * dy;
        // The strict comparisons let an earlier screen win a tie. Once any screen overlaps the
        // window, distance no longer counts. The first screen always passes, since its distance is
        // below the starting maximum, so best is valid after the loop.
        if (area > bestArea || (bestArea == 0 && area == 0 && distance < bestDistance)) {
            best = i;
            bestArea = area;
            bestDistance = distance;
        }
    }
    const QRect &screen = available.at(best);
    const qint64 sx = screen.x(), sy = screen.y(), sw = screen.width(), sh = screen.height();
    // The window shrinks to the chosen screen's size. It counts as reachable only when it kept its
    // size, at least grip pixels of its top edge lie across the screen, and its top lies on the
    // screen at least grip pixels above the bottom.
    const qint64 w = qMin(width, sw);
    const qint64 h = qMin(height, sh);
    const qint64 placedW = qMax<qint64>(w, 1), placedH = qMax<qint64>(h, 1);
    const qint64 grip = qMin(kGrip, placedW);
    const bool reachable = w == width && h == height && left >= sx - placedW + grip
                           && left <= sx + sw - grip && top >= sy && top <= sy + sh - qMin(kGrip, placedH);
    if (reachable)
        return stored;
    // Brought back, the window lies wholly on the screen.
    const qint64 x = clampTo(left, sx, qMax(sx, sx + sw - placedW));
    const qint64 y = clampTo(top, sy, qMax(sy, sy + sh - placedH));
    return QRect(int(x), int(y), int(w), int(h));
}

// Gives the form ParsePlacement reads, such as "100;50;800;600". A maximized placement writes no
// rect, so reading it back uses the fallback rect.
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
