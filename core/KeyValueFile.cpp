#include "core/KeyValueFile.h"

#include "core/TextFile.h"

#include <QSet>

namespace {
// The key of a key=value line; empty for a comment or a line without one.
QString lineKey(const QString& line)
{
    const QString trimmed = line.trimmed();
    const qsizetype eq = trimmed.indexOf(u'=');
    if (trimmed.startsWith(u'#') || eq <= 0)
        return {};
    return trimmed.left(eq).trimmed();
}
} // namespace

QHash<QString, QString> readKeyValueFile(const QString& path)
{
    QHash<QString, QString> values;
    for (const QString& line : readTextLines(path, kSettingsFileLimit)) {
        const QString key = lineKey(line);
        if (!key.isEmpty())
            values.insert(key, line.trimmed().mid(line.trimmed().indexOf(u'=') + 1).trimmed());
    }
    return values;
}

bool updateKeyValueFile(const QString& path, const QList<QPair<QString, QString>>& values)
{
    const TextRead read = readTextFile(path, kSettingsFileLimit);
    if (read.status == ReadStatus::Unreadable)
        return false;
    QHash<QString, QString> wanted;
    for (const auto& [key, value] : values)
        wanted.insert(key, value);
    QSet<QString> done;
    QStringList lines;
    const auto put = [&](const QString& key) {
        if (!done.contains(key))
            lines << key + u'=' + wanted.value(key);
        done.insert(key);
    };
    for (const QString& line : read.lines) {
        const QString key = lineKey(line);
        if (wanted.contains(key))
            put(key);
        else
            lines << line;
    }
    for (const auto& [key, value] : values)
        put(key);
    return writeTextLines(path, lines);
}
