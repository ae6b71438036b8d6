#pragma once
// The list line format shared by the genre caches, favs.dat and special.dat:
// fields joined by "%#$", one entry per line.

#include <QString>
#include <QStringList>
#include <optional>

inline const QString kListFieldSeparator = QStringLiteral("%#$");

inline QStringList splitListLine(const QString& line)
{
    return line.split(kListFieldSeparator);
}

inline QString joinListLine(const QString& first, const QString& second)
{
    return first + kListFieldSeparator + second;
}

// The entry lines of a list file: every line longer than one character.
// Nothing when the file is shorter than 2 bytes, missing or unreadable.
std::optional<QStringList> readListFile(const QString& path);

// A line of a two-field list (genre cache, favs.dat) is accepted only when it
// splits into exactly two non-empty fields.
bool splitTwoFieldLine(const QString& line, QString* first, QString* second);

// Caption shortening: a title longer than maxchar becomes its first
// maxchar - 4 characters and " ..."; with maxchar below 4 nothing is cut.
inline QString shortenCaption(const QString& title, int maxchar)
{
    if (maxchar < 4 || title.size() <= maxchar)
        return title;
    return title.left(maxchar - 4) + QStringLiteral(" ...");
}
