#pragma once
// Answers in the layout of the radio-browser service, made up for tests and
// benchmarks: station objects with every field the service sends.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace directory_test {

inline QString stationUuid(int n)
{
    return QStringLiteral("96%1-0601-11e8-ae97-52543be04c81").arg(n, 6, 10, QLatin1Char('0'));
}

inline QString streamAddress(int n)
{
    return QStringLiteral("http://stream%1.test:8000/live.mp3").arg(n);
}

// Station n as the service lists it: checked, MP3 at 128 kbit/s.
inline QJsonObject stationObject(int n, const QString& name)
{
    return QJsonObject{
        {"changeuuid", stationUuid(n + 500000)},
        {"stationuuid", stationUuid(n)},
        {"serveruuid", QJsonValue::Null},
        {"name", name},
        {"url", QStringLiteral("http://station%1.test/listen.pls").arg(n)},
        {"url_resolved", streamAddress(n)},
        {"homepage", QStringLiteral("http://station%1.test/").arg(n)},
        {"favicon", QStringLiteral("http://station%1.test/favicon.ico").arg(n)},
        {"tags", "jazz,smooth jazz,bebop"},
        {"country", "The Netherlands"},
        {"countrycode", "NL"},
        {"iso_3166_2", QJsonValue::Null},
        {"state", "Noord-Holland"},
        {"language", "dutch,english"},
        {"languagecodes", "nl,en"},
        {"votes", 100 + n},
        {"lastchangetime", "2026-11-02 10:11:12"},
        {"lastchangetime_iso8601", "2026-11-02T10:11:12Z"},
        {"codec", "MP3"},
        {"bitrate", 128},
        {"hls", 0},
        {"lastcheckok", 1},
        {"lastchecktime", "2026-12-17 08:00:01"},
        {"lastchecktime_iso8601", "2026-12-17T08:00:01Z"},
        {"lastcheckoktime", "2026-12-17 08:00:01"},
        {"lastcheckoktime_iso8601", "2026-12-17T08:00:01Z"},
        {"lastlocalchecktime", "2026-12-17 03:00:00"},
        {"lastlocalchecktime_iso8601", "2026-12-17T03:00:00Z"},
        {"clicktimestamp", "2026-12-17 21:13:50"},
        {"clicktimestamp_iso8601", "2026-12-17T21:13:50Z"},
        {"clickcount", 5000 - n},
        {"clicktrend", 3},
        {"ssl_error", 0},
        {"geo_lat", 52.37},
        {"geo_long", 4.89},
        {"has_extended_info", false},
    };
}

inline QByteArray toJson(const QJsonArray& array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// count stations named as the listing pages name them.
inline QByteArray stationArray(int count)
{
    QJsonArray array;
    for (int n = 1; n <= count; ++n)
        array.append(stationObject(n, QStringLiteral("Station Number %1 - Smooth & Easy").arg(n)));
    return toJson(array);
}

// The server list naming the mirror "host:port".
inline QByteArray serverList(const QStringList& names)
{
    QJsonArray array;
    for (const QString& name : names)
        array.append(QJsonObject{{"name", name}, {"ip", "127.0.0.1"}});
    return toJson(array);
}

} // namespace directory_test
