#pragma once
// "Start at login": an XDG autostart entry for Tunelark in the user's
// autostart folder ($XDG_CONFIG_HOME/autostart, else ~/.config/autostart).

#include <QByteArray>
#include <QString>

QString autostartEntryPath();
bool autostartEntryExists();

// The entry that starts executable at login.
QByteArray autostartEntry(const QString& executable);

// Creates (written whole, atomically) or removes the entry; false when
// that failed. An entry that already says the same is left alone.
bool setAutostart(bool enabled, const QString& executable);
