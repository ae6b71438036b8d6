#pragma once
// Language files (*.vekl): entries "key:text", one a line, with comments,
// TABs and outer blanks stripped. Readers walk the entries in file order and
// may stop early.

#include <QString>
#include <functional>

// The line without its comment part, blanks at both ends and TABs.
QString stripComment(const QString& line);

// Calls visit(key, text) for every entry of the file in order until visit
// returns false. A missing or unreadable file yields no entries.
void readLanguageFile(const QString& path, const std::function<bool(const QString& key, const QString& text)>& visit);

// The text of the first entry with the key; empty when there is none.
QString firstLanguageEntry(const QString& path, const QString& key);

// True when language names a language file rather than the built-in
// English texts ("0" or fewer than two characters).
bool isLanguageConfigured(const QString& language);

// user folder/lang/name, else installation folder/lang/name; empty when
// neither holds the file. A name that is not a plain file name (one holding
// "/", or "." and "..") is never looked up.
QString findLanguageFile(const QString& name);
