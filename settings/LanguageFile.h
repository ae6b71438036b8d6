#pragma once
// Language files (*.vekl): entries "key:text", one a line, with comments,
// TABs and outer blanks stripped. Readers walk the entries in file order and
// may stop early. The program only reads them; it never writes one.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

struct LanguageEntry {
    QString key;
    QString text;
    bool operator==(const LanguageEntry&) const = default;
};

// The bytes of a language file as text: UTF-8 when they are valid UTF-8,
// else the single-byte Windows Western code page (CP1252).
QString decodeLanguageText(const QByteArray& bytes);

// The line without its comment part, blanks at both ends and TABs.
QString stripComment(const QString& line);

// The entry a line of a language file holds, if any: comment lines, lines
// of fewer than two characters and lines without a colon hold none.
bool parseLanguageLine(const QString& line, LanguageEntry* entry);

// Calls visit(key, text) for every entry of the file in order until visit
// returns false. A missing or unreadable file yields no entries.
void readLanguageFile(const QString& path, const std::function<bool(const QString& key, const QString& text)>& visit);

// Every entry of the file, in file order.
std::vector<LanguageEntry> readLanguageEntries(const QString& path);

// The text of the first entry with the key; empty when there is none.
QString firstLanguageEntry(const QString& path, const QString& key);

// True when language names a language file rather than the built-in
// English texts ("0" or fewer than two characters).
bool isLanguageConfigured(const QString& language);

// The user folder's lang folder, where the language boxes look.
QString userLanguageFolder();

// user folder/lang/name, else installation folder/lang/name; empty when
// neither holds the file. A name that is not a plain file name (one holding
// "/", or "." and "..") is never looked up.
QString findLanguageFile(const QString& name);

// user folder/lang/name when that file exists, else empty (the language
// boxes, the author line and the chooser's preview look only there).
QString userLanguageFile(const QString& name);

// The pieces of text between the delimiters, each trimmed of blanks, empty
// pieces dropped; a text that begins and ends with a double quote loses
// those two first. An empty text or a lone double quote gives no pieces.
QStringList splitWords(const QString& text, const QString& delimiter);
