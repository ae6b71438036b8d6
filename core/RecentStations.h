#pragma once
// The stations played last, newest first and each once, kept in a list file
// (data/history.dat in the user folder: caption and address per line).

#include <QString>
#include <vector>

#include "core/Station.h"

class RecentStations {
public:
    static constexpr int kMaxStations = 20;

    explicit RecentStations(QString path = {});

    // The file's stations (none when it is missing or cannot be read).
    void load(const QString& path);
    // station to the front, any earlier entry of its address taken out, the
    // oldest beyond the limit dropped; the file is written. False when it
    // could not be written (the list here has changed all the same).
    bool add(const Station& station);
    const std::vector<Station>& stations() const { return stations_; }

private:
    QString path_;
    std::vector<Station> stations_;
};
