#include "playback/Id3Tag.h"

#include "desktop/TrackTitle.h"

#include <QUrl>

namespace {
// Sizes in a tag keep the top bit of every byte clear.
QByteArray syncsafe(quint32 size)
{
    QByteArray bytes(4, '\0');
    for (int i = 3; i >= 0; --i) {
        bytes[i] = char(size & 0x7F);
        size >>= 7;
    }
    return bytes;
}

QByteArray frame(const char* id, const QByteArray& body)
{
    return QByteArray(id, 4) + syncsafe(quint32(body.size())) + QByteArray(2, '\0') + body;
}

void addText(QByteArray* frames, const char* id, const QString& text)
{
    if (!text.isEmpty())
        *frames += frame(id, '\x03' + text.toUtf8()); // 3: UTF-8
}
} // namespace

QByteArray id3v2Tag(const RecordingTags& tags)
{
    const TrackTitle track = splitStreamTitle(tags.streamTitle);
    QByteArray frames;
    addText(&frames, "TIT2", track.title);
    addText(&frames, "TPE1", track.artist);
    addText(&frames, "TALB", tags.station);
    addText(&frames, "TRSN", tags.station);
    if (tags.date.isValid())
        addText(&frames, "TDRC", tags.date.toString(QStringLiteral("yyyy-MM-dd")));
    // A link frame holds Latin-1 only: the address goes percent-encoded.
    const QByteArray address = QUrl(tags.address.trimmed()).toEncoded();
    if (!address.isEmpty())
        frames += frame("WORS", address);
    return QByteArrayLiteral("ID3\x04\x00\x00") + syncsafe(quint32(frames.size())) + frames;
}
