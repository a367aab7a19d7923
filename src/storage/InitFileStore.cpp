// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#include "storage/InitFileStore.h"

#include "files/SafeFile.h"

#include <QFile>
#include <limits>

namespace {
const QByteArray kCrLf = "\r\n";
const QByteArray kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
}

InitFileStore::InitFileStore(Mode mode)
    : m_mode(mode)
{
    setRootName(m_rootName);
}

void InitFileStore::setRootName(const QByteArray &name)
{
    m_rootName = name;
    if (m_mode == Mode::Xml) {
        m_head = kDeclaration + kCrLf + '<' + name + '>' + kCrLf;
        m_tail = "</" + name + '>' + kCrLf;
    } else {
        m_head.clear();
        m_tail.clear();
    }
}

bool InitFileStore::Load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray content = file.readAll();
    file.close();
    if (content.isEmpty())
        return false;
    const qsizetype nul = content.indexOf('\0');
    if (nul >= 0)
        content.truncate(nul);

    if (m_mode == Mode::Plain) {
        m_body = content;
        return true;
    }

    const qsizetype declEnd = content.indexOf("?>");
    const qsizetype open = declEnd < 0 ? -1 : content.indexOf('<', declEnd);
    const qsizetype close = open < 0 ? -1 : content.indexOf('>', open);
    if (close < 0) {
        setRootName("InitFile");
        return false;
    }
    setRootName(content.mid(open + 1, close - open - 1));

    qsizetype start = close + 1;
    if (start < content.size() && content.at(start) == '\r')
        ++start;
    if (start < content.size() && content.at(start) == '\n')
        ++start;
    const qsizetype end = content.indexOf("</" + m_rootName + '>', start);
    if (end < 0)
        return false;
    m_body = content.mid(start, end - start);
    return true;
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
    m_resume = 0;
}

bool InitFileStore::lookup(const QByteArray &key, qsizetype from, QByteArray &value)
{
    const QByteArray opening = m_mode == Mode::Xml ? '<' + key + '>' : key + "=\"";
    const QByteArray closing = m_mode == Mode::Xml ? "</" + key + '>' : QByteArray("\"");
    const qsizetype at = m_body.indexOf(opening, from);
    if (at < 0)
        return false;
    const qsizetype valueStart = at + opening.size();
    const qsizetype valueEnd = m_body.indexOf(closing, valueStart);
    if (valueEnd < 0)
        return false;
    value = m_body.mid(valueStart, valueEnd - valueStart);
    m_resume = valueEnd + closing.size();
    return true;
}

QString InitFileStore::ReadString(const QString &key, const QString &defaultValue)
{
    QByteArray value;
    if (!lookup(key.toUtf8(), 0, value) || value.isEmpty())
        return defaultValue;
    return QString::fromUtf8(value);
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
    if (!lookup(key.toUtf8(), 0, value) || value.isEmpty())
        return defaultValue;
    return ParseInteger(value);
}

bool InitFileStore::ReadBool(const QString &key, bool defaultValue)
{
    QByteArray value;
    if (!lookup(key.toUtf8(), 0, value) || value.isEmpty())
        return defaultValue;
    return ParseInteger(value) == 1;
}

QString InitFileStore::ReadNext(const QString &key)
{
    QByteArray value;
    if (!lookup(key.toUtf8(), m_resume, value))
        return QString();
    return QString::fromUtf8(value);
}

void InitFileStore::WriteString(const QString &key, const QString &value)
{
    const QByteArray k = key.toUtf8();
    const QByteArray v = value.toUtf8();
    if (m_mode == Mode::Xml)
        m_body += "  <" + k + '>' + v + "</" + k + '>' + kCrLf;
    else
        m_body += k + "=\"" + v + '"' + kCrLf;
}

void InitFileStore::WriteInteger(const QString &key, qint32 value)
{
    WriteString(key, QString::number(value));
}

void InitFileStore::WriteBool(const QString &key, bool value)
{
    WriteString(key, value ? QStringLiteral("1") : QStringLiteral("0"));
}
