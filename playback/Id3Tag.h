#pragma once
// The ID3v2.4 tag a recording of an MP3 or AAC stream begins with: the song
// (split into artist and title as the media controls show it), the station
// as album and radio station, the day it was recorded and the station's
// address. Text frames are UTF-8; empty fields get no frame.

#include <QByteArray>
#include <QDate>
#include <QString>

struct RecordingTags {
    QString streamTitle; // "Artist - Title" or a plain title
    QString station;
    QDate date;
    QString address;
};

QByteArray id3v2Tag(const RecordingTags& tags);
