#pragma once
// Texts that come with a stream: its response headers, status lines and
// in-stream titles. Servers send UTF-8 or a Windows single-byte code page.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

// Valid UTF-8 as UTF-8, anything else as Windows-1252 (Latin-1 with the
// printable characters of 0x80-0x9F).
QString decodeStreamText(const QByteArray& bytes);

// The zero-terminated byte string at text; empty for null. Never fails.
QString ptrtostring(const char* text);

// The format name of an engine channel type code; "Unknown" for others.
QString getformatname(uint32_t ctype);

// The song title of a metadata text that begins with "StreamTitle='"
// (exactly so); none for any other text. The title ends at the closing
// quote before ";", else at the last quote, else at the end of the text.
std::optional<QString> streamTitle(const QByteArray& metadata);

// The text without control characters, as the title line shows it.
QString withoutControlCharacters(const QString& text);

// A title as a file name without extension: without : / \ ? * | < > ",
// control characters and leading dots, cut on a character boundary to at most maxBytes of UTF-8.
QString cleanfilename(const QString& title, int maxBytes = 251);
