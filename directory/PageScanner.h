#pragma once
// Cuts the station links out of a directory page with a few fixed markers
// (no HTML parsing). One left-to-right pass over the bytes: every marker is
// ASCII, so byte positions give the same cuts as character positions.

#include <QByteArray>
#include <vector>

struct ScannedStation {
    QByteArray title; // text of the title link, unchanged (entities and blanks kept)
    QByteArray link;  // playlist link as it stands in the page, without the base address
};

struct PageScan {
    int firstMarkerPos = 0; // position (from 1) of the first playlist marker, 0 when none
    std::vector<ScannedStation> stations;
};

// Scans page from position from (counting from 1). A marker whose link or
// title link is cut off (no ">" after it, no "<A", no ">" or "<" where the
// title needs one) yields no station.
PageScan scanStations(const QByteArray& page, int from = 1);
