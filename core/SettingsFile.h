#pragma once
// settings.cfg: the reading rules of the early pass and of the main pass, and
// the writer. Pure functions over plain values; the start routine and the
// main form apply them to the globals and controls the keys feed.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "core/Globals.h"

// What the main pass reads and the writer writes, besides the three early
// keys: the settings globals and the state of the controls the keys feed.
struct MainSettings : SettingsGlobals {
    std::array<bool, 20> genreVisible{};   // visibility of the genre heads mgenre(0..19)
    std::array<bool, 6> bitrateChecked{};  // check marks of the bandwidth items subbit(0..5)
    QString maxentry = QStringLiteral("20"); // text of the hidden field Text2
    // Player window edges in twips: read when numeric; written as they are.
    std::optional<double> playerwinLeft;
    std::optional<double> playerwinTop;
};

// The lines of a settings file. One that exists but cannot be read is kept
// as found (KeptFiles.h): the shutdown does not write over it.
QStringList readSettingsFile(const QString& path);

// Early pass: showsplash, showreloadallwindow and language into globals.
// Unreadable files and unknown lines change nothing.
void readEarlySettings(const QString& path, Globals& globals);

// Main pass over the lines of the file: every key but the early three, by
// the reading rules, on top of the values already in settings.
void applyMainSettings(const QStringList& lines, MainSettings& settings);

// The whole file as written at shutdown (CR LF line ends). Sets an empty
// language to "0" and an empty playerpath to "-" first, as the writer does.
QByteArray formatSettingsFile(MainSettings& settings, Globals& globals);
