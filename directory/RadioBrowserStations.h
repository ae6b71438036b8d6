#pragma once
// Reads the station array of a radio-browser answer: only stations that
// passed the service's last check, in a format the engine plays and within
// the bit rate asked for. Names become list captions (blanks around them
// trimmed); addresses must be http or https addresses that the download
// accepts and a list line can hold.

#include <QByteArray>
#include <QString>
#include <vector>

struct RadioBrowserStation {
    QString id;      // stationuuid, empty when it has none usable
    QString name;
    QString address; // url_resolved, else url
    QString logo;    // favicon: an http or https address, else empty
};

struct RadioBrowserAnswer {
    bool isArray = false;  // false for anything but a JSON array
    qsizetype entries = 0; // elements of the array, usable or not
    std::vector<RadioBrowserStation> stations;
};

// limit < 0: no limit; bitrateMax < 0: any bit rate.
RadioBrowserAnswer readRadioBrowserStations(const QByteArray& json, int limit, int bitrateMax);

// The address when it is one the download can fetch and a list line can hold.
QString usableStationAddress(const QString& address);
