#include "core/KeyValueFile.h"

#include "core/TextFile.h"

QHash<QString, QString> readKeyValueFile(const QString& path)
{
    QHash<QString, QString> values;
    for (const QString& line : readTextLines(path, kSettingsFileLimit)) {
        const QString trimmed = line.trimmed();
        const qsizetype eq = trimmed.indexOf(u'=');
        if (trimmed.startsWith(u'#') || eq <= 0)
            continue;
        values.insert(trimmed.left(eq).trimmed(), trimmed.mid(eq + 1).trimmed());
    }
    return values;
}
