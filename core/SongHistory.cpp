#include "core/SongHistory.h"

#include "core/ListLine.h"
#include "core/TextFile.h"

namespace {
const QString kTimeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

QString songLine(const PlayedSong& song)
{
    return song.time.toString(kTimeFormat) + kListFieldSeparator + listCaption(song.station) + kListFieldSeparator
        + listCaption(song.title);
}
} // namespace

void SongHistory::load(const QString& path)
{
    path_ = path;
    songs_.clear();
    for (const QString& line : readListFile(path).lines) {
        const QStringList fields = splitListLine(line);
        if (fields.size() != 3)
            continue;
        PlayedSong song{QDateTime::fromString(fields[0], kTimeFormat), fields[1], fields[2]};
        if (!song.time.isValid() || song.title.isEmpty())
            continue;
        songs_.push_back(song);
        if (int(songs_.size()) == kMaxSongs)
            break;
    }
}

bool SongHistory::add(const PlayedSong& song)
{
    PlayedSong entry{song.time, listCaption(song.station), listCaption(song.title)};
    if (entry.title.trimmed().isEmpty())
        return false;
    if (!songs_.empty() && songs_.front().title == entry.title && songs_.front().station == entry.station)
        return false;
    songs_.insert(songs_.begin(), entry);
    if (int(songs_.size()) > kMaxSongs)
        songs_.resize(kMaxSongs);
    if (path_.isEmpty())
        return true;
    QStringList lines;
    for (const PlayedSong& kept : songs_)
        lines.append(songLine(kept));
    return writeTextLines(path_, lines);
}
