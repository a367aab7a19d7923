// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: Wavorin developers
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

/// The one reader and writer of every settings-style file.
///
/// Holds a file's entries as one byte text and finds values by searching it, so files written
/// by earlier versions (and hand-edited ones) read back exactly as they always did. No escaping
/// takes place. Keys and values are bytes: valid UTF-8 reads as such, and bytes that are not
/// UTF-8 survive a read and a write unchanged (see files/ByteText.h).
/// Writing appends; reading finds the first entry of a key.
///
/// A key is only found where an entry begins, never inside the value of an earlier entry, so a
/// value that holds the text of another entry (an artist "<CustBackgroundImage>x" or a file
/// named "<Recent1>") cannot stand in for that entry. In XML mode an entry is a start tag
/// "<key>" outside earlier entries, up to the first "</key>" after it; in plain mode it is
/// the text up to the next '="' (a key may end a longer one there, as in "FrmMain.MenInfo"
/// for "MenInfo"), the value up to the next double quote.
class InitFileStore
{
public:
    enum class Mode { Xml, Plain };

    /// Files larger than this are not read: a settings-style file holds a few kilobytes, and
    /// every lookup searches the whole text.
    static constexpr qint64 kMaxFileBytes = 8 * 1024 * 1024;

    explicit InitFileStore(Mode mode);

    /// Reads a whole file. Returns false, leaving the body as it was, when the file cannot be
    /// read, is empty, is no regular file (a named pipe or a folder in its place), is larger
    /// than kMaxFileBytes or (XML mode) lacks the declaration, the root start tag or its end
    /// tag outside the entries.
    bool Load(const QString &path);
    /// Load for content already read.
    bool LoadContent(QByteArray content);
    /// Replaces the file with head, body and tail. The old file stays intact until the new one
    /// is completely on disk, and a symbolic link stays a link to the replaced file; returns
    /// false when anything of that fails.
    bool Save(const QString &path) const;
    void Clear();

    /// A body that is not valid UTF-8 is taken as Latin-1 and turned into UTF-8: for text
    /// files written in an older encoding, such as language files. A UTF-8 body stays as it is.
    void ConvertLatin1Body();

    QString ReadString(const QString &key, const QString &defaultValue);
    /// Decimal value of the first entry: leading blanks and one sign allowed, digits up to the
    /// first other byte, no digits give 0, saturating at the 32-bit limits; empty gives the default.
    qint32 ReadInteger(const QString &key, qint32 defaultValue);
    /// True exactly when the value reads as the number 1; empty gives the default.
    bool ReadBool(const QString &key, bool defaultValue);
    /// The value of the next entry of the key after the last successful lookup, or empty.
    QString ReadNext(const QString &key);

    /// Appends one entry. A value can hold neither, in XML mode, the end tag of its own key nor,
    /// in plain mode, a double quote, nor a zero byte: it is written up to that point, which is
    /// all of it a reader would find anyway, so that the rest can never turn into entries.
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

    /// Where one entry stands in a text, as byte offsets. XML mode: '<' at keyStart - 1, the
    /// key up to keyEnd ('>'); plain mode: the text between the previous entry and '="' at
    /// keyEnd. The value runs from valueStart to valueEnd, the entry ends before end.
    struct Entry
    {
        qint32 keyStart;
        qint32 keyEnd;
        qint32 valueStart;
        qint32 valueEnd;
        qint32 end;
    };

private:
    bool lookup(const QByteArray &key, qsizetype from, QByteArray &value);
    void setRootName(const QByteArray &name);
    void bodyChanged();
    const std::vector<Entry> &entries();

    Mode m_mode;
    QByteArray m_rootName = "InitFile";
    QByteArray m_head;
    QByteArray m_tail;
    QByteArray m_body;
    qsizetype m_resume = 0;
    std::vector<Entry> m_entries; ///< entries of m_body, valid while m_entriesKnown
    bool m_entriesKnown = false;
};
