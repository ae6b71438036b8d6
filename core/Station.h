#pragma once
// A station as the lists and menus know it: the full title, the caption
// shown for it (the title, shortened to the line length) and its address
// (a playlist, or a stream).

#include <QString>

struct Station {
    QString caption;
    QString title;
    QString address;
    bool operator==(const Station&) const = default;
};
