#pragma once
// The program-wide globals: settings values (named after their keys in
// settings.cfg) and the start-up state. The start routine and the main form's
// load set them; every subsystem reads them.

#include <QString>

#include "core/Constants.h"

// The settings globals that the main pass of settings.cfg feeds, each named
// after its key. The globals hold them for the run; the settings file's
// reader and writer work on a copy beside the menu state (MainSettings).
struct SettingsGlobals {
    int maxchar = 50;
    int reloadonstartup = 0;
    int player = 0;
    QString playerpath;
    int volume = 10000;
    int leftmouse = 0;
    int rightmouse = 0;
    int playerstart = 0;
};

struct Globals : SettingsGlobals {
    // Start-up state.
    QString userFolder;         // <config>/velquor/vek
    QString installationFolder; // folder of the executable

    // Early settings (read by the start routine).
    int showsplash = 1;
    QString showreloadallwindow = QStringLiteral("1"); // kept as text, compared as a number
    QString language;                                  // language file name, or "0"

    QString dataFolder() const { return userFolder + QStringLiteral("/data"); }
    QString installationDataFolder() const { return installationFolder + QStringLiteral("/data"); }
};

// The one instance of the globals.
Globals& globals();

// True when text reads as a number the way the settings reader accepts it
// (optional sign, digits, decimal point, exponent), with its value in *value.
bool readNumber(const QString& text, double* value = nullptr);

// Nearest integer, a half going to the even neighbour.
long long roundHalfEven(double value);

// True when text is numeric and its nearest integer (half to even) fits an
// int; that integer in *value. Out-of-range numbers count as not numeric so
// that the default stays in force.
bool readInteger(const QString& text, int* value);
