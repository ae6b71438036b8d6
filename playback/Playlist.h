#pragma once
// The stream list read from a playlist file.

#include <QString>
#include <QStringList>

// The temporary playlist in the user folder: "tmpdata." and ext. Only the
// extensions "pls" and "m3u" are ever looked for or deleted.
QString temporaryPlaylistPath(const QString& ext);
inline constexpr const char* kTemporaryPlaylistExtensions[] = {"pls", "m3u"};

// The stream addresses of the playlist last read, in file order.
QStringList& streams();

// Reads the stream lines of a .pls or .m3u file into streams(). A name of
// fewer than 2 characters means the temporary playlist of the user folder
// ("tmpdata.pls", else "tmpdata.m3u"); when neither exists nothing changes.
void readplaylist(const QString& file);

// The stream addresses in the lines of a playlist of the kind ext ("pls" or
// "m3u", any case); other kinds have none.
QStringList playlistStreams(const QStringList& lines, const QString& ext);
