#pragma once
// The list line format shared by the genre caches, favs.dat and special.dat:
// fields joined by "%#$", one entry per line. Every line written into a list
// file is made here, so none can carry a line break or a forged field.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/Station.h"
#include "core/TextFile.h"

inline const QString kListFieldSeparator = QStringLiteral("%#$");

inline QStringList splitListLine(const QString& line)
{
    return line.split(kListFieldSeparator);
}

struct ListRead {
    ReadStatus status = ReadStatus::Missing;
    QStringList lines; // every line longer than one character
};

// The entry lines of a list file; none when the file is shorter than 2
// bytes. A file that exists but cannot be read is kept as found
// (KeptFiles.h): this run never writes over it or deletes it.
ListRead readListFile(const QString& path);

// A line of a two-field list (genre cache, favs.dat) is accepted only when it
// splits into exactly two non-empty fields.
bool splitTwoFieldLine(const QString& line, QString* first, QString* second);

// A caption as a list may hold it: each run of control characters (CR, LF,
// NUL, tab, ...) and each field separator becomes one blank.
QString listCaption(const QString& text);

// True for an address that may enter a list: http or https, with a host
// part, no control character and no field separator.
bool isListAddress(const QString& address);

// The line of one entry, or nothing when its address may not enter a list.
std::optional<QString> makeListLine(const QString& caption, const QString& address);

// Writes one line per entry (full title and address), or deletes the file
// when there are none. Entries whose address may not enter a list are left
// out. False when the file could not be written or deleted; it then stays as it was.
bool writeListFile(const QString& path, const std::vector<Station>& entries);

// Caption shortening: a title longer than maxchar becomes its first
// maxchar - 4 characters and " ..."; with maxchar below 4 nothing is cut.
inline QString shortenCaption(const QString& title, int maxchar)
{
    if (maxchar < 4 || title.size() <= maxchar)
        return title;
    return title.left(maxchar - 4) + QStringLiteral(" ...");
}
