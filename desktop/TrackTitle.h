#pragma once
// A stream title as the desktop shows a track: "Artist - Title" splits at
// its first " - "; a title without one is all title.

#include <QString>

struct TrackTitle {
    QString artist; // empty when the stream names none
    QString title;
    bool operator==(const TrackTitle&) const = default;
};

TrackTitle splitStreamTitle(const QString& streamTitle);
