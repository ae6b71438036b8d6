#pragma once
// Favorites as playlist files other programs read and write: M3U with
// #EXTINF titles, PLS and XSPF. Written by the file's extension; read by what
// the text holds, so a file of the wrong name still reads.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

enum class PlaylistFormat { M3u, Pls, Xspf };

struct PlaylistEntry {
    QString title; // may be empty
    QString location;
    bool operator==(const PlaylistEntry&) const = default;
};

// The format named by the path's extension (.m3u/.m3u8, .pls, .xspf, any
// case); none for another extension.
bool playlistFormatOfPath(const QString& path, PlaylistFormat* format);

// The entries as a playlist file of the format, UTF-8.
QByteArray playlistBytes(const std::vector<PlaylistEntry>& entries, PlaylistFormat format);

struct PlaylistParse {
    bool isPlaylist = false; // false for binary data or a malformed XSPF
    std::vector<PlaylistEntry> entries; // in file order, locations trimmed
};

// The entries of a playlist file of any of the formats: UTF-16 with its
// byte-order mark, else UTF-8 (a byte-order mark dropped), else Latin-1 line by line.
PlaylistParse parsePlaylist(const QByteArray& bytes);

// The lines of a playlist file's text: UTF-16 with its byte-order mark, else
// UTF-8 (a byte-order mark dropped), else Latin-1 line by line.
QStringList playlistTextLines(const QByteArray& bytes);

// A PLS line "KeyN=Value": the key without its number, in lower case, N, and
// the value trimmed; none for a line of another shape.
struct PlsLine {
    QString key;
    int number = 0;
    QString value;
};
std::optional<PlsLine> plsLine(const QString& line);

// The entries of the lines of an M3U: every line that is no "#" comment, with
// the title of the #EXTINF before it.
std::vector<PlaylistEntry> m3uEntries(const QStringList& lines);
