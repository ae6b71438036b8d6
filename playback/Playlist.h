#pragma once
// Playlists: what kind a downloaded body is, the name it is stored under in
// the user folder, and the stream addresses it lists.

#include <QByteArray>
#include <QString>
#include <QStringList>

// The temporary playlist in the user folder: "tmpdata." and ext. Only the
// extensions "pls" and "m3u" are ever looked for or deleted.
QString temporaryPlaylistPath(const QString& ext);
inline constexpr const char* kTemporaryPlaylistExtensions[] = {"pls", "m3u"};

// What a body holds, judged by its text: "pls" when its first non-blank line
// is "[playlist]", "m3u" when it starts with "#EXTM3U" or holds an http(s)
// line; empty when it is neither.
QString playlistKindOf(const QByteArray& body);

// The extension of the temporary playlist: "pls" or "m3u" when the address
// ends in one (any case); otherwise what the body is; otherwise the address's
// own extension when it is a plain short alphanumeric one (for the desktop's
// player), else "pls". An address can never choose where the file goes.
QString playlistExtension(const QString& url, const QByteArray& body = {});

// Every bare LF becomes CR LF, and one CR LF closes the text; a UTF-16 text
// (known by its byte-order mark) stays UTF-16, its line ends in its own units.
QByteArray playlistFileBytes(const QByteArray& body);

// The playlist that stands for an address answering with audio itself: an
// M3U holding that address as its one stream.
QByteArray singleStreamPlaylist(const QString& url);

// The stream addresses in the lines (playlistTextLines) of a playlist of the
// kind ext ("pls" or "m3u", any case); other kinds have none. PLS: the value
// of every FileN= key (any case) up to the end of its line. M3U: every line of
// more than two characters that is no "#" comment.
QStringList playlistStreams(const QStringList& lines, const QString& ext);

// Reads the stream lines of a .pls or .m3u file into *streams, in file order. A name of
// fewer than 2 characters means the temporary playlist of the user folder
// ("tmpdata.pls", else "tmpdata.m3u"). Returns the path read; empty (and
// *streams unchanged) when there is none.
QString readplaylist(const QString& file, QStringList* streams);

// The temporary playlist there is ("tmpdata.pls" first); empty when none.
QString temporaryPlaylist();
