// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "storage/InitFileStore.h"

#include "files/ByteText.h"
#include "files/FileTools.h"
#include "files/SafeFile.h"

#include <QByteArrayView>

#include <algorithm>
#include <limits>

namespace {
using Entry = InitFileStore::Entry;

const QByteArray kCrLf = "\r\n";
const QByteArray kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";

// FNV-1a; collisions only cost a comparison.
quint32 hashOf(QByteArrayView bytes)
{
    quint32 h = 2166136261u;
    for (char c : bytes)
        h = (h ^ uchar(c)) * 16777619u;
    return h;
}

// The first '>' after a position, for positions that only grow: each byte is looked at once.
class NextGreater
{
public:
    explicit NextGreater(QByteArrayView text)
        : m_text(text)
    {
    }
    // Reuses the cached '>' while it still lies beyond pos, and a cached -1 answers "none" for any
    // later pos. Only when the cached '>' is at or before pos does it search again, from pos + 1.
    // Positions must not decrease between calls, or a '>' between a smaller pos and the cached one
    // is passed over. Example: in "<a>x</a>", after(0) searches and finds 2; after(4) finds 2 too
    // old and searches from 5, finding 7.
    qsizetype after(qsizetype pos)
    {
        if (m_at != -2 && (m_at < 0 || m_at > pos))
            return m_at;
        m_at = m_text.indexOf('>', pos + 1);
        return m_at;
    }

private:
    QByteArrayView m_text;
    qsizetype m_at = -2; // -2: not searched yet; -1: none left
};

// Every "</name>" in a text, so that finding the end tag of each entry costs a binary search
// instead of a search through the rest of the text, whatever the text holds.
class EndTags
{
public:
    explicit EndTags(QByteArrayView text)
        : m_text(text)
    {
        NextGreater greater(text);
        // Each "</" is paired with the first '>' after it, and the bytes between are hashed as the
        // name. Once no '>' is left, no later "</" can end a tag, so the scan stops.
        for (qsizetype at = text.indexOf("</"); at >= 0; at = text.indexOf("</", at + 1)) {
            const qsizetype gt = greater.after(at + 1);
            if (gt < 0)
                break;
            // Offsets fit in qint32 because texts are bounded by InitFileStore::kMaxFileBytes.
            m_tags.push_back({hashOf(text.sliced(at + 2, gt - at - 2)), qint32(at)});
        }
        // Sorting by hash and then by position puts the tags of each hash in text order, which
        // lets find binary-search for the first one at or after a position.
        std::sort(m_tags.begin(), m_tags.end(), [](const Tag &a, const Tag &b) {
            return a.hash != b.hash ? a.hash < b.hash : a.at < b.at;
        });
    }

    // The first "</" + name + ">" at or after from, or -1.
    qsizetype find(QByteArrayView name, qsizetype from) const
    {
        const quint32 hash = hashOf(name);
        // The probe Tag{hash, from} lands on the first tag of this hash whose position is at least
        // from.
        auto it = std::lower_bound(m_tags.begin(), m_tags.end(), Tag{hash, qint32(from)},
                                   [](const Tag &a, const Tag &b) {
                                       return a.hash != b.hash ? a.hash < b.hash : a.at < b.at;
                                   });
        // Different names can share a hash, so the walk goes on through equal hashes, and the
        // bytes and the '>' right after them confirm the name. The size check keeps the byte
        // comparison inside the text.
        for (; it != m_tags.end() && it->hash == hash; ++it) {
            const qsizetype at = it->at;
            if (at + 3 + name.size() <= m_text.size() && m_text.sliced(at + 2, name.size()) == name
                && m_text.at(at + 2 + name.size()) == '>')
                return at;
        }
        return -1;
    }

private:
    struct Tag
    {
        quint32 hash;
        qint32 at;
    };
    QByteArrayView m_text;
    std::vector<Tag> m_tags;
};

// The XML entries of text from start on. A '<' inside an entry's value starts nothing; a
// start tag without its end tag is no entry, and the search goes on right behind its '<'.
// With a stop name, the first tag of that name outside the entries ends the search; its
// position is returned (-1 when there is none). Text is at most InitFileStore::kMaxFileBytes.
qsizetype xmlEntries(QByteArrayView text, qsizetype start, QByteArrayView stop,
                     std::vector<Entry> &entries)
{
    entries.clear();
    const EndTags endTags(text);
    NextGreater greater(text);
    qsizetype pos = start;
    for (;;) {
        const qsizetype open = text.indexOf('<', pos);
        if (open < 0)
            return -1;
        const qsizetype gt = greater.after(open);
        if (gt < 0)
            return -1;
        // The key is every byte between '<' and '>', so it can hold blanks or a leading '/'. An
        // end tag such as "</InitFile>" gives the key "/InitFile", which is what the stop name is
        // compared against.
        const QByteArrayView key = text.sliced(open + 1, gt - open - 1);
        if (!stop.isNull() && key == stop)
            return open;
        // The end tag is searched only after this start tag's '>', so "<a></a>" yields an empty
        // value.
        const qsizetype close = endTags.find(key, gt + 1);
        if (close < 0) {
            // A start tag without an end tag moves the search on by one byte only, so a later '<'
            // can still begin an entry. Example: "<a><b>1</b>" has no "</a>", and the scan goes on
            // to find b with the value "1".
            pos = open + 1;
            continue;
        }
        // "</" + key + ">" is key.size() + 3 bytes long, so end is the first byte after the end
        // tag.
        const qsizetype end = close + 3 + key.size();
        entries.push_back({qint32(open + 1), qint32(gt), qint32(gt + 1), qint32(close), qint32(end)});
        // Continuing from the entry's end skips its value, which is why a '<' inside a value
        // begins nothing.
        pos = end;
    }
}

// The plain entries of text: key text up to '="', the value up to the next double quote.
void plainEntries(QByteArrayView text, std::vector<Entry> &entries)
{
    entries.clear();
    qsizetype pos = 0;
    for (;;) {
        // The key span starts right after the previous entry's closing quote, so it also holds the
        // line break and any other text before '="'. For this reason lookup matches plain entries
        // by keyEnd alone. Example: in A="1"\r\nB="2" the entry B has keyStart 5, keyEnd 8,
        // valueStart 10, valueEnd 11 and end 12.
        const qsizetype equals = text.indexOf("=\"", pos);
        if (equals < 0)
            return;
        // No escaping is done: the value ends at the next double quote. An opening with no closing
        // quote ends the list.
        const qsizetype quote = text.indexOf('"', equals + 2);
        if (quote < 0)
            return;
        entries.push_back({qint32(pos), qint32(equals), qint32(equals + 2), qint32(quote), qint32(quote + 1)});
        pos = quote + 1;
    }
}

// The entry that starts last at or before pos, or entries.end().
std::vector<Entry>::const_iterator entryAround(const std::vector<Entry> &entries, qsizetype pos)
{
    // Both builders push entries in rising keyStart order, which upper_bound needs. The result is
    // the last entry whose keyStart is at or before pos.
    auto it = std::upper_bound(entries.begin(), entries.end(), pos,
                               [](qsizetype p, const Entry &e) { return p < e.keyStart; });
    return it == entries.begin() ? entries.end() : it - 1;
}
} // namespace

InitFileStore::InitFileStore(Mode mode)
    : m_mode(mode)
{
    setRootName(m_rootName);
}

void InitFileStore::setRootName(const QByteArray &name)
{
    m_rootName = name;
    if (m_mode == Mode::Xml) {
        // Save writes m_head, then the body, then m_tail. The head is the declaration and the root
        // start tag, each followed by CRLF, and the tail is the root end tag followed by CRLF.
        m_head = kDeclaration + kCrLf + '<' + name + '>' + kCrLf;
        m_tail = "</" + name + '>' + kCrLf;
    } else {
        m_head.clear();
        m_tail.clear();
    }
}

void InitFileStore::bodyChanged()
{
    // The entry list is rebuilt lazily, on the next lookup after a change.
    m_entriesKnown = false;
    m_entries.clear();
}

const std::vector<Entry> &InitFileStore::entries()
{
    if (!m_entriesKnown) {
        if (m_mode == Mode::Xml)
            xmlEntries(m_body, 0, QByteArrayView(), m_entries);
        else
            plainEntries(m_body, m_entries);
        m_entriesKnown = true;
    }
    return m_entries;
}

bool InitFileStore::Load(const QString &path)
{
    QByteArray content;
    if (!ReadRegularFile(path, kMaxFileBytes, content))
        return false;
    return LoadContent(content);
}

bool InitFileStore::LoadContent(QByteArray content)
{
    if (content.isEmpty() || content.size() > kMaxFileBytes)
        return false;
    // Bytes from the first zero byte on are dropped before any parsing.
    const qsizetype nul = content.indexOf('\0');
    if (nul >= 0)
        content.truncate(nul);

    if (m_mode == Mode::Plain) {
        m_body = content;
        bodyChanged();
        return true;
    }

    // The root name is the text of the first tag after "?>". For example, "<InitFile>" gives
    // "InitFile".
    const qsizetype declEnd = content.indexOf("?>");
    const qsizetype open = declEnd < 0 ? -1 : content.indexOf('<', declEnd);
    const qsizetype close = open < 0 ? -1 : content.indexOf('>', open);
    if (close < 0) {
        // The body and the entry list stay as they were.
        setRootName("InitFile");
        return false;
    }
    setRootName(content.mid(open + 1, close - open - 1));

    // One CRLF or LF after the root start tag is skipped. This keeps the body starting at the
    // first entry line, the same way the head and WriteString lay it out, so a load-and-save round
    // trip adds no blank line.
    qsizetype start = close + 1;
    if (start < content.size() && content.at(start) == '\r')
        ++start;
    if (start < content.size() && content.at(start) == '\n')
        ++start;
    // The root's end tag counts only outside the entries: a value may hold its text.
    std::vector<Entry> found;
    // The root's end tag yields the key '/' + name in xmlEntries, so this is the stop name to look
    // for.
    const QByteArray stop = '/' + m_rootName;
    const qsizetype end = xmlEntries(content, start, stop, found);
    if (end < 0)
        return false;
    m_body = content.mid(start, end - start);
    // The parse ran over the whole content, so its offsets are shifted to be relative to m_body.
    // The list is then kept as the known entries, which saves a second scan.
    for (Entry &e : found) {
        e.keyStart -= qint32(start);
        e.keyEnd -= qint32(start);
        e.valueStart -= qint32(start);
        e.valueEnd -= qint32(start);
        e.end -= qint32(start);
    }
    m_entries = std::move(found);
    m_entriesKnown = true;
    return true;
}

void InitFileStore::ConvertLatin1Body()
{
    if (IsValidUtf8(m_body))
        return;
    // Each byte becomes the code point of the same value, then UTF-8.
    m_body = QString::fromLatin1(m_body).toUtf8();
    bodyChanged();
}

QByteArray InitFileStore::fileBytes() const
{
    return m_head + m_body + m_tail;
}

bool InitFileStore::Save(const QString &path) const
{
    return SafeFile::Write(path, fileBytes()).ok;
}

void InitFileStore::Clear()
{
    m_body.clear();
    bodyChanged();
    // ReadNext starts from the beginning again.
    m_resume = 0;
}

bool InitFileStore::lookup(const QByteArray &key, qsizetype from, QByteArray &value)
{
    const std::vector<Entry> &all = entries();
    const QByteArray opening = m_mode == Mode::Xml ? '<' + key + '>' : key + "=\"";
    qsizetype at = m_body.indexOf(opening, from);
    while (at >= 0) {
        // XML entries start their key after '<', so the match position is advanced by one to
        // compare it with keyStart. Plain entries are compared at the match itself.
        const auto entry = entryAround(all, m_mode == Mode::Xml ? at + 1 : at);
        if (entry != all.end()) {
            // In XML mode the match must be exactly this entry's start tag. Plain mode only checks
            // that the match ends at this entry's '="'. Example: for the key "B" in
            // A="1"\r\nB="2", the opening B=" is found at 7, the entry around it is B (keyStart
            // 5), and keyEnd 8 equals 7 + 1.
            const bool begins = m_mode == Mode::Xml
                                    ? entry->keyStart == at + 1 && entry->keyEnd == at + 1 + key.size()
                                    : entry->keyEnd == at + key.size();
            if (begins) {
                value = m_body.mid(entry->valueStart, entry->valueEnd - entry->valueStart);
                // ReadNext continues from here, so repeated calls return later entries of the same
                // key in order.
                m_resume = entry->end;
                return true;
            }
            // Inside an entry: nothing in the rest of it can begin one.
            if (at < entry->end) {
                at = m_body.indexOf(opening, qMax<qsizetype>(entry->end, at + 1));
                continue;
            }
        }
        // The match lies past the end of the last entry starting before it, in text that forms no
        // entry, so the search goes on one byte later.
        at = m_body.indexOf(opening, at + 1);
    }
    return false;
}

QString InitFileStore::ReadString(const QString &key, const QString &defaultValue)
{
    QByteArray value;
    // An empty value counts as missing and gives the default.
    if (!lookup(BytesFromText(key), 0, value) || value.isEmpty())
        return defaultValue;
    return TextFromBytes(value);
}

qint32 InitFileStore::ParseInteger(const QByteArray &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'
                     || text[i] == '\v' || text[i] == '\f'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Example: "  -12x" skips the blanks, takes the sign and the digits 1 and 2, stops at 'x' and
    // gives -12. "99999999999" clamps at 2147483647. The negative limit is one larger, so
    // "-2147483648" comes out exactly.
    qint64 magnitude = 0;
    const qint64 limit = negative ? -qint64(std::numeric_limits<qint32>::min())
                                  : qint64(std::numeric_limits<qint32>::max());
    for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > limit)
            magnitude = limit; // keep saturated while the remaining digits are skipped
    }
    return qint32(negative ? -magnitude : magnitude);
}

qint32 InitFileStore::ReadInteger(const QString &key, qint32 defaultValue)
{
    QByteArray value;
    if (!lookup(BytesFromText(key), 0, value) || value.isEmpty())
        return defaultValue;
    return ParseInteger(value);
}

bool InitFileStore::ReadBool(const QString &key, bool defaultValue)
{
    QByteArray value;
    if (!lookup(BytesFromText(key), 0, value) || value.isEmpty())
        return defaultValue;
    // "1", " +1" and "01" read as true; "2" and "yes" read as false.
    return ParseInteger(value) == 1;
}

QString InitFileStore::ReadNext(const QString &key)
{
    QByteArray value;
    // Unlike the other readers, an empty or missing value gives an empty string here. A failed
    // lookup leaves m_resume where it was.
    if (!lookup(BytesFromText(key), m_resume, value))
        return QString();
    return TextFromBytes(value);
}

void InitFileStore::WriteString(const QString &key, const QString &value)
{
    const QByteArray k = BytesFromText(key);
    QByteArray v = BytesFromText(value);
    // Example: in XML mode, the key A with the value "x</A>y" is stored as "x".
    const QByteArray closing = m_mode == Mode::Xml ? "</" + k + '>' : QByteArray("\"");
    const qsizetype cut = v.indexOf(closing);
    if (cut >= 0)
        v.truncate(cut);
    const qsizetype nul = v.indexOf('\0');
    if (nul >= 0)
        v.truncate(nul);
    if (m_mode == Mode::Xml)
        m_body += "  <" + k + '>' + v + "</" + k + '>' + kCrLf;
    else
        m_body += k + "=\"" + v + '"' + kCrLf;
    bodyChanged();
}

void InitFileStore::WriteInteger(const QString &key, qint32 value)
{
    WriteString(key, QString::number(value));
}

void InitFileStore::WriteBool(const QString &key, bool value)
{
    WriteString(key, value ? QStringLiteral("1") : QStringLiteral("0"));
}
