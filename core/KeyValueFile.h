#pragma once
// Files of key=value lines (site.cfg, tunelark.ini): blanks around keys and
// values are dropped, lines starting with "#" and lines without a key are
// skipped, a later line wins over an earlier one with the same key.

#include <QHash>
#include <QString>

// Empty when the file is missing or unreadable.
QHash<QString, QString> readKeyValueFile(const QString& path);
