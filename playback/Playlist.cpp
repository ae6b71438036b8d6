#include "playback/Playlist.h"

#include "core/FileOps.h"
#include "core/Globals.h"
#include "core/TextFile.h"

QStringList& streams()
{
    static QStringList list;
    return list;
}

QString temporaryPlaylistPath(const QString& ext)
{
    return globals().userFolder + QStringLiteral("/tmpdata.") + ext;
}

namespace {
QString temporaryPlaylist()
{
    for (const char* ext : kTemporaryPlaylistExtensions) {
        const QString path = temporaryPlaylistPath(QString::fromLatin1(ext));
        if (FileExists(path))
            return path;
    }
    return QString();
}

// The value of a PLS line: after the first "=" up to the next one.
QString plsValue(const QString& line)
{
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return QString();
    const qsizetype next = line.indexOf(u'=', equals + 1);
    return line.mid(equals + 1, next < 0 ? -1 : next - equals - 1);
}
} // namespace

QStringList playlistStreams(const QStringList& lines, const QString& ext)
{
    const QString kind = ext.toUpper();
    QStringList result;
    for (const QString& line : lines) {
        if (kind == QLatin1String("PLS") && line.contains(QLatin1String("file"), Qt::CaseInsensitive)
            && line.contains(u'='))
            result << plsValue(line);
        else if (kind == QLatin1String("M3U") && line.size() > 2 && !line.startsWith(u'#'))
            result << line;
    }
    return result;
}

void readplaylist(const QString& file)
{
    const QString path = file.size() < 2 ? temporaryPlaylist() : file;
    if (path.isEmpty())
        return;
    const QString ext = path.mid(path.lastIndexOf(u'.') + 1);
    streams() = playlistStreams(readTextLines(path), ext);
}
