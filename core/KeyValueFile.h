#pragma once
// Files of key=value lines (site.cfg, tunelark.ini): blanks around keys and
// values are dropped, lines starting with "#" and lines without a key are
// skipped, a later line wins over an earlier one with the same key.

#include <QHash>
#include <QString>

#include <QList>
#include <QPair>

// Empty when the file is missing or unreadable.
QHash<QString, QString> readKeyValueFile(const QString& path);

// Sets the keys in the file as it is now: a key's first line takes the new
// value and its later lines go, keys not there yet are appended, every other
// line (comments, other keys) stays. False, touching nothing, when the file
// exists but cannot be read, or when writing fails.
bool updateKeyValueFile(const QString& path, const QList<QPair<QString, QString>>& values);
