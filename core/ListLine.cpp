#include "core/ListLine.h"

#include "core/KeptFiles.h"

#include <algorithm>

namespace {
bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control;
}
} // namespace

ListRead readListFile(const QString& path)
{
    const FileRead file = readWholeFile(path, kListFileLimit);
    if (file.status == ReadStatus::Unreadable)
        keepAsFound(path);
    ListRead list{file.status, {}};
    if (file.status != ReadStatus::Read || file.bytes.size() < 2)
        return list;
    for (const QString& line : decodeLines(file.bytes)) {
        if (line.size() > 1)
            list.lines.append(line);
    }
    return list;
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

QString listCaption(const QString& text)
{
    QString caption = text;
    caption.replace(kListFieldSeparator, QStringLiteral(" "));
    QString clean;
    clean.reserve(caption.size());
    bool inControlRun = false;
    for (const QChar c : caption) {
        if (isControl(c)) {
            if (!inControlRun)
                clean.append(u' ');
            inControlRun = true;
            continue;
        }
        inControlRun = false;
        clean.append(c);
    }
    return clean;
}

bool isListAddress(const QString& address)
{
    const qsizetype schemeEnd = address.indexOf(QStringLiteral("://"));
    if (schemeEnd < 0)
        return false;
    const QString scheme = address.left(schemeEnd).toLower();
    if (scheme != u"http" && scheme != u"https")
        return false;
    if (address.size() == schemeEnd + 3 || address.contains(kListFieldSeparator))
        return false;
    return std::none_of(address.begin(), address.end(), isControl);
}

std::optional<QString> makeListLine(const QString& caption, const QString& address)
{
    if (!isListAddress(address))
        return std::nullopt;
    return listCaption(caption) + kListFieldSeparator + address;
}

bool writeListFile(const QString& path, const std::vector<Station>& entries)
{
    QStringList lines;
    for (const Station& entry : entries) {
        if (const std::optional<QString> line = makeListLine(entry.title, entry.address))
            lines.append(*line);
    }
    if (lines.isEmpty())
        return removeFile(path);
    return writeTextLines(path, lines);
}
