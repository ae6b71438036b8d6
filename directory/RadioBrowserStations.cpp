#include "directory/RadioBrowserStations.h"

#include <QUrl>
#include <algorithm>

#include "core/ListLine.h"
#include "directory/StationJson.h"

namespace {
// Codec names of the service whose streams the engine decodes.
bool isPlayableCodec(const JsonField& codec)
{
    static const QStringList playable = {QStringLiteral("MP3"),  QStringLiteral("MP2"),  QStringLiteral("AAC"),
                                         QStringLiteral("AAC+"), QStringLiteral("OGG"),  QStringLiteral("OPUS"),
                                         QStringLiteral("FLAC"), QStringLiteral("VORBIS")};
    return codec.kind == JsonField::String && playable.contains(codec.text.trimmed(), Qt::CaseInsensitive);
}

// 0/1 flags come as numbers; anything else counts as not set.
bool isFlagSet(const JsonField& value)
{
    return value.isNumber(1) || value.kind == JsonField::True;
}

QString textOf(const JsonField& field)
{
    return field.kind == JsonField::String ? field.text : QString();
}

// A station id is hex digits and dashes (a UUID); anything else is none.
QString usableId(const JsonField& value)
{
    const QString id = textOf(value);
    if (id.isEmpty() || id.size() > 64)
        return {};
    for (const QChar c : id) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F') || u == u'-'))
            return {};
    }
    return id;
}

bool withinBitrate(const JsonField& bitrate, int bitrateMax)
{
    return bitrateMax < 0 || bitrate.kind != JsonField::Number || bitrate.number <= bitrateMax;
}

bool isListed(const StationJsonEntry& station, int bitrateMax)
{
    return isFlagSet(station[LastCheckOk]) && isPlayableCodec(station[Codec])
           && withinBitrate(station[Bitrate], bitrateMax);
}
} // namespace
QString usableStationAddress(const QString& address)
{
    if (!isListAddress(address))
        return {};
    // What the download would refuse is no station either.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || std::any_of(address.begin(), address.end(), [](QChar c) {
            return c.isSpace();
        }))
        return {};
    return address;
}

RadioBrowserAnswer readRadioBrowserStations(const QByteArray& json, int limit, int bitrateMax)
{
    RadioBrowserAnswer answer;
    const bool isArray = readStationJson(json, [&](const StationJsonEntry& station) {
        ++answer.entries;
        if ((limit >= 0 && answer.stations.size() >= static_cast<size_t>(limit)) || !isListed(station, bitrateMax))
            return;
        const QString name = listCaption(textOf(station[Name])).trimmed();
        QString address = usableStationAddress(textOf(station[UrlResolved]));
        if (address.isEmpty())
            address = usableStationAddress(textOf(station[Url]));
        if (!name.isEmpty() && !address.isEmpty())
            answer.stations.push_back({usableId(station[StationUuid]), name, address,
                                       usableStationAddress(textOf(station[Favicon]))});
    });
    if (!isArray)
        return RadioBrowserAnswer{};
    answer.isArray = true;
    return answer;
}
