#pragma once
// tunelark.ini beside settings.cfg in the user folder: the desktop
// integration's own switches and memory, so that settings.cfg keeps its
// fixed lines.
//   notify=0            no desktop notification when the title changes
//   laststation=<text>  the caption of the station played last
//   lastaddress=<url>   its playlist address

#include <QString>

struct DesktopIni {
    bool notify = true;
    // The station played last; both empty before the first.
    QString lastCaption;
    QString lastAddress;

    // The values of <userFolder>/tunelark.ini; the defaults without it.
    static DesktopIni load(const QString& userFolder);
    // Keeps caption and address as the station played last; every other
    // line of the file stays as it was. False when the file could not be
    // written (or the address may not be kept), leaving it as it was.
    static bool rememberStation(const QString& userFolder, const QString& caption, const QString& address);
};
