#pragma once
// tunelark.ini beside settings.cfg in the user folder: the desktop
// integration's own switches, so that settings.cfg keeps its fixed lines.
//   notify=0   no desktop notification when the title changes

#include <QString>

struct DesktopIni {
    bool notify = true;

    // The switches of <userFolder>/tunelark.ini; the defaults without it.
    static DesktopIni load(const QString& userFolder);
};
