#pragma once
// "--export-favorites FILE" writes the favorites of favs.dat as a playlist
// (a running Tunelark first writes its menu's changes there);
// "--import-favorites FILE" merges a playlist's web addresses into favs.dat
// under its lock and has a running Tunelark show them at once.

#include <QString>
#include <QStringList>

#include "handoff/SpecialsSender.h"

struct ImportCounts;

bool isFavoritesCommand(const QStringList& arguments);
SenderResult runFavoritesCommand(const QStringList& arguments, const QString& userDataFolder,
                                 const QDBusConnection& bus);

// One line for the counts of an import, in English.
QString importCountsLine(const ImportCounts& counts);
