#include "core/RecentStations.h"

#include "core/ListLine.h"

#include <algorithm>

RecentStations::RecentStations(QString path) : path_(std::move(path)) {}

void RecentStations::load(const QString& path)
{
    path_ = path;
    stations_.clear();
    for (const QString& line : readListFile(path).lines) {
        Station station;
        if (!splitTwoFieldLine(line, &station.title, &station.address) || !isListAddress(station.address))
            continue;
        const bool seen = std::any_of(stations_.begin(), stations_.end(),
                                      [&](const Station& s) { return s.address == station.address; });
        if (seen)
            continue;
        station.caption = station.title;
        stations_.push_back(station);
        if (int(stations_.size()) == kMaxStations)
            break;
    }
}

bool RecentStations::add(const Station& station)
{
    if (!isListAddress(station.address))
        return false;
    std::erase_if(stations_, [&](const Station& s) { return s.address == station.address; });
    Station entry = station;
    entry.title = listCaption(station.title.isEmpty() ? station.caption : station.title);
    entry.caption = entry.title;
    stations_.insert(stations_.begin(), entry);
    if (int(stations_.size()) > kMaxStations)
        stations_.resize(kMaxStations);
    return path_.isEmpty() || writeListFile(path_, stations_);
}
