#include "core/PlaylistExchange.h"

#include "core/TextFile.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <map>

namespace {
const QString kXspfNamespace = QStringLiteral("http://xspf.org/ns/0/");

QString decodePlaylistText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        return decoder.decode(bytes.mid(2));
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decodeLines(bytes.mid(3)).join(u'\n');
    return decodeLines(bytes).join(u'\n');
}

bool looksBinary(const QByteArray& bytes)
{
    const bool utf16 = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    return !utf16 && bytes.contains('\0');
}

std::vector<PlaylistEntry> plsEntries(const QStringList& lines)
{
    std::map<int, size_t> byNumber; // entry number -> index, in order of appearance
    std::vector<PlaylistEntry> entries;
    for (const QString& line : lines) {
        const std::optional<PlsLine> pls = plsLine(line);
        if (!pls || (pls->key != u"file" && pls->key != u"title"))
            continue;
        auto [at, added] = byNumber.try_emplace(pls->number, entries.size());
        if (added)
            entries.emplace_back();
        (pls->key == u"file" ? entries[at->second].location : entries[at->second].title) = pls->value;
    }
    std::erase_if(entries, [](const PlaylistEntry& entry) { return entry.location.isEmpty(); });
    return entries;
}

// The title of "#EXTINF:-1 attr="a,b",Title": after the first comma outside quotes.
QString extinfTitle(const QString& line)
{
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == u'"')
            quoted = !quoted;
        else if (line[i] == u',' && !quoted)
            return line.mid(i + 1).trimmed();
    }
    return {};
}

PlaylistParse xspfEntries(const QString& text)
{
    PlaylistParse parse;
    QXmlStreamReader xml(text);
    PlaylistEntry track;
    bool inTrack = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == u"playlist")
                parse.isPlaylist = true;
            else if (xml.name() == u"track") {
                inTrack = true;
                track = {};
            } else if (inTrack && xml.name() == u"location" && track.location.isEmpty())
                track.location = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
            else if (inTrack && xml.name() == u"title")
                track.title = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
        } else if (token == QXmlStreamReader::EndElement && xml.name() == u"track") {
            inTrack = false;
            if (!track.location.isEmpty())
                parse.entries.push_back(track);
        }
    }
    // A file cut short keeps what was read; one that is no XML at all is no playlist.
    if (xml.hasError() && parse.entries.empty())
        parse.isPlaylist = false;
    return parse;
}

QString firstNonBlankLine(const QStringList& lines)
{
    for (const QString& line : lines) {
        if (!line.trimmed().isEmpty())
            return line.trimmed();
    }
    return {};
}

QByteArray m3uBytes(const std::vector<PlaylistEntry>& entries)
{
    QStringList lines{QStringLiteral("#EXTM3U")};
    for (const PlaylistEntry& entry : entries) {
        lines << QStringLiteral("#EXTINF:-1,") + entry.title << entry.location;
    }
    return encodeTextLines(lines);
}

QByteArray plsBytes(const std::vector<PlaylistEntry>& entries)
{
    QStringList lines{QStringLiteral("[playlist]")};
    int number = 0;
    for (const PlaylistEntry& entry : entries) {
        const QString n = QString::number(++number);
        lines << QStringLiteral("File") + n + u'=' + entry.location << QStringLiteral("Title") + n + u'=' + entry.title
              << QStringLiteral("Length") + n + QStringLiteral("=-1");
    }
    lines << QStringLiteral("NumberOfEntries=") + QString::number(number) << QStringLiteral("Version=2");
    return encodeTextLines(lines);
}

QByteArray xspfBytes(const std::vector<PlaylistEntry>& entries)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDefaultNamespace(kXspfNamespace);
    xml.writeStartElement(kXspfNamespace, QStringLiteral("playlist"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
    xml.writeStartElement(kXspfNamespace, QStringLiteral("trackList"));
    for (const PlaylistEntry& entry : entries) {
        xml.writeStartElement(kXspfNamespace, QStringLiteral("track"));
        xml.writeTextElement(kXspfNamespace, QStringLiteral("location"), entry.location);
        xml.writeTextElement(kXspfNamespace, QStringLiteral("title"), entry.title);
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    return bytes;
}
} // namespace

std::optional<PlsLine> plsLine(const QString& line)
{
    const qsizetype equals = line.indexOf(u'=');
    if (equals <= 0)
        return std::nullopt;
    const QString name = line.left(equals).trimmed().toLower();
    qsizetype digits = name.size();
    while (digits > 0 && name[digits - 1].isDigit())
        --digits;
    if (digits == name.size())
        return std::nullopt;
    bool ok = false;
    const int number = name.mid(digits).toInt(&ok);
    if (!ok)
        return std::nullopt;
    return PlsLine{name.left(digits), number, line.mid(equals + 1).trimmed()};
}

std::vector<PlaylistEntry> m3uEntries(const QStringList& lines)
{
    std::vector<PlaylistEntry> entries;
    QString title;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(QStringLiteral("#EXTINF:"), Qt::CaseInsensitive))
            title = extinfTitle(line);
        else if (!line.startsWith(u'#')) {
            entries.push_back({title, line});
            title.clear();
        }
    }
    return entries;
}

QStringList playlistTextLines(const QByteArray& bytes)
{
    return splitLines(decodePlaylistText(bytes));
}

bool playlistFormatOfPath(const QString& path, PlaylistFormat* format)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"m3u" || suffix == u"m3u8")
        *format = PlaylistFormat::M3u;
    else if (suffix == u"pls")
        *format = PlaylistFormat::Pls;
    else if (suffix == u"xspf")
        *format = PlaylistFormat::Xspf;
    else
        return false;
    return true;
}

QByteArray playlistBytes(const std::vector<PlaylistEntry>& entries, PlaylistFormat format)
{
    switch (format) {
    case PlaylistFormat::Pls:
        return plsBytes(entries);
    case PlaylistFormat::Xspf:
        return xspfBytes(entries);
    case PlaylistFormat::M3u:
        break;
    }
    return m3uBytes(entries);
}

PlaylistParse parsePlaylist(const QByteArray& bytes)
{
    if (looksBinary(bytes))
        return {};
    const QString text = decodePlaylistText(bytes);
    const QStringList lines = splitLines(text);
    const QString first = firstNonBlankLine(lines);
    if (first.startsWith(u'<'))
        return xspfEntries(text);
    if (first.compare(QStringLiteral("[playlist]"), Qt::CaseInsensitive) == 0)
        return {true, plsEntries(lines)};
    return {true, m3uEntries(lines)};
}
