#pragma once
// The directory's shared state as models: the genre heads, each genre's
// station submenu, the bandwidth classes and the number of stations asked per
// genre. The main form creates them (its menu tree shows them) and hands them
// down; the directory reads and fills them here, nothing relays them.

#include <QString>
#include <array>

#include "core/GenreTable.h"

class MenuModel;

// Kbit/s that bandwidth class i asks the directory for, its query suffix's
// number ("&maxbitrate=56" gives 56); an index outside the table is class 0.
int bandwidthKbits(int bandwidthIndex);
// Bits per second a live-streaming variant may take in class i; 0 (any) for
// the classes that ask for every bitrate.
unsigned variantBandwidth(int bandwidthIndex);

struct DirectoryModels {
    MenuModel* mgenre = nullptr;                    // 20 genre heads: caption, Tag (directory key, cache name), visible
    std::array<MenuModel*, kGenreCount> subgenre{}; // subgenre[i] is the station submenu subgenre<i+1>
    MenuModel* subbit = nullptr;                    // 6 bandwidth classes: the checked one is asked for
    QString maxentry = QStringLiteral("20");        // stations asked per genre, sent unchanged

    // The station submenu of genre, clamped to the table.
    MenuModel& stations(int genre) const;
    // The last checked bandwidth class, 0 when none.
    int bandwidthIndex() const;
    // Checks bandwidth class index alone, as a click on it does.
    void selectBandwidth(int index);
};
