#pragma once
// The titles heard last, newest first, each with its station and the time it
// began, kept in data/songs.dat in the user folder (one line each: the time,
// the station and the title as the stream sent it).

#include <QDateTime>
#include <QString>
#include <vector>

struct PlayedSong {
    QDateTime time;
    QString station;
    QString title;
    bool operator==(const PlayedSong&) const = default;
};

class SongHistory {
public:
    static constexpr int kMaxSongs = 50;

    // The file's songs (none when it is missing or cannot be read).
    void load(const QString& path);
    // A title that began: to the front, unless it is the newest entry
    // already (the same title of the same station told again); the oldest
    // beyond the limit dropped, the file written. False when nothing was
    // added or the file could not be written.
    bool add(const PlayedSong& song);
    const std::vector<PlayedSong>& songs() const { return songs_; }

private:
    QString path_;
    std::vector<PlayedSong> songs_;
};
