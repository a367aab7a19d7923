// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QByteArray>
#include <QString>

/// The one reader and writer of every settings-style file.
///
/// Holds a file's entries as one byte text and finds values by a plain byte search, so files
/// written by earlier versions (and hand-edited ones) read back exactly as they always did.
/// No escaping and no character conversion take place: keys and values are UTF-8 bytes.
/// Writing appends; reading finds the first entry of a key.
class InitFileStore
{
public:
    enum class Mode { Xml, Plain };

    explicit InitFileStore(Mode mode);

    /// Reads a whole file. Returns false, leaving the body as it was, when the file cannot be
    /// read, is empty or (XML mode) lacks the declaration, the root start tag or its end tag.
    bool Load(const QString &path);
    /// Replaces the file with head, body and tail. The old file stays intact until the new one
    /// is completely on disk; returns false when anything of that fails.
    bool Save(const QString &path) const;
    void Clear();

    QString ReadString(const QString &key, const QString &defaultValue);
    /// Decimal value of the first entry: leading blanks and one sign allowed, digits up to the
    /// first other byte, no digits give 0, saturating at the 32-bit limits; empty gives the default.
    qint32 ReadInteger(const QString &key, qint32 defaultValue);
    /// True exactly when the value reads as the number 1; empty gives the default.
    bool ReadBool(const QString &key, bool defaultValue);
    /// The value of the next entry of the key after the last successful lookup, or empty.
    QString ReadNext(const QString &key);

    void WriteString(const QString &key, const QString &value);
    void WriteInteger(const QString &key, qint32 value);
    void WriteBool(const QString &key, bool value);

    Mode mode() const { return m_mode; }
    QByteArray rootName() const { return m_rootName; }
    const QByteArray &body() const { return m_body; }
    /// The exact bytes Save writes.
    QByteArray fileBytes() const;

    /// The number parsing ReadInteger uses, for callers that read numbers out of other texts.
    static qint32 ParseInteger(const QByteArray &text);

private:
    bool lookup(const QByteArray &key, qsizetype from, QByteArray &value);
    void setRootName(const QByteArray &name);

    Mode m_mode;
    QByteArray m_rootName = "InitFile";
    QByteArray m_head;
    QByteArray m_tail;
    QByteArray m_body;
    qsizetype m_resume = 0;
};
