#pragma once
// Whole-file text reading and writing. Files are written as UTF-8 with CR LF
// line ends, always through a temporary file renamed over the old one;
// readers also accept single-byte Latin-1 files and any line ending.

#include <QByteArray>
#include <QString>
#include <QStringList>

// Bytes as text: UTF-8 when they are valid UTF-8, else Latin-1.
QString decodeText(const QByteArray& bytes);

// Splits at CR LF, LF or CR. A final line end yields no empty last line.
QStringList splitLines(const QString& text);

// The lines of the file; empty when it is missing or unreadable.
QStringList readTextLines(const QString& path);

// Size in bytes, -1 when the file does not exist.
qint64 fileSize(const QString& path);

// Each line as UTF-8 followed by CR LF.
QByteArray encodeTextLines(const QStringList& lines);

// Writes each line followed by CR LF, replacing the file atomically.
// False (and the old file untouched) when it cannot be written.
bool writeTextLines(const QString& path, const QStringList& lines);

// Writes bytes as they are, replacing the file atomically.
bool writeFileAtomically(const QString& path, const QByteArray& bytes);
