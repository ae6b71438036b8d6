#include "core/ListLine.h"

#include "core/TextFile.h"

#include <QFile>

std::optional<QStringList> readListFile(const QString& path)
{
    if (fileSize(path) < 2)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QStringList lines;
    for (const QString& line : splitLines(decodeText(file.readAll()))) {
        if (line.size() > 1)
            lines.append(line);
    }
    return lines;
}

bool splitTwoFieldLine(const QString& line, QString* first, QString* second)
{
    const QStringList parts = splitListLine(line);
    if (parts.size() != 2 || parts[0].isEmpty() || parts[1].isEmpty())
        return false;
    *first = parts[0];
    *second = parts[1];
    return true;
}
