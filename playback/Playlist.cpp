#include "playback/Playlist.h"

#include "core/FileOps.h"
#include "core/Globals.h"
#include "core/PlaylistExchange.h"
#include "core/TextFile.h"

#include <QRegularExpression>
#include <algorithm>

QString temporaryPlaylistPath(const QString& ext)
{
    return globals().userFolder + QStringLiteral("/tmpdata.") + ext;
}

QString temporaryPlaylist()
{
    for (const char* ext : kTemporaryPlaylistExtensions) {
        const QString path = temporaryPlaylistPath(QString::fromLatin1(ext));
        if (FileExists(path))
            return path;
    }
    return QString();
}

namespace {
const QString kPls = QStringLiteral("pls");
const QString kM3u = QStringLiteral("m3u");

// No address or path holds a control character: such a line is binary data.
bool hasControlCharacter(const QString& line)
{
    return std::any_of(line.begin(), line.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

bool isWebAddressLine(const QString& line)
{
    return line.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || line.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

bool isStreamValue(const QString& value, qsizetype shortest)
{
    return value.size() >= shortest && !hasControlCharacter(value);
}
} // namespace

QString playlistKindOf(const QByteArray& body)
{
    const QStringList lines = playlistTextLines(body);
    bool firstText = true;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (firstText) {
            if (line.compare(QLatin1String("[playlist]"), Qt::CaseInsensitive) == 0)
                return kPls;
            if (line.startsWith(QLatin1String("#EXTM3U"), Qt::CaseInsensitive))
                return kM3u;
            firstText = false;
        }
        if (isWebAddressLine(line))
            return kM3u;
    }
    return QString();
}

QString playlistExtension(const QString& url, const QByteArray& body)
{
    const QString own = url.mid(url.lastIndexOf(u'.') + 1).toLower();
    if (own == kPls || own == kM3u)
        return own;
    const QString kind = playlistKindOf(body);
    if (!kind.isEmpty())
        return kind;
    static const QRegularExpression plain(QStringLiteral("^[a-z0-9]{1,8}$"));
    return plain.match(own).hasMatch() ? own : kPls;
}

namespace {
// LF to CR LF in units of unitSize bytes (1, or 2 for UTF-16 with the given
// byte order), so that a wide text keeps its alignment; one CR LF closes it.
QByteArray withCrLf(const QByteArray& body, int unitSize, bool bigEndian)
{
    const auto unitAt = [&](qsizetype i) {
        if (unitSize == 1)
            return char16_t(quint8(body[i]));
        const auto first = quint8(body[i]);
        const auto second = quint8(body[i + 1]);
        return char16_t(bigEndian ? (first << 8 | second) : (second << 8 | first));
    };
    const auto appendUnit = [&](QByteArray& out, char c) {
        if (unitSize == 1) {
            out.append(c);
        } else if (bigEndian) {
            out.append('\0');
            out.append(c);
        } else {
            out.append(c);
            out.append('\0');
        }
    };
    QByteArray out;
    out.reserve(body.size() + (body.count('\n') + 1) * unitSize);
    const qsizetype whole = body.size() - body.size() % unitSize;
    for (qsizetype i = 0; i < whole; i += unitSize) {
        if (unitAt(i) == u'\n' && (i == 0 || unitAt(i - unitSize) != u'\r'))
            appendUnit(out, '\r');
        out.append(body.constData() + i, unitSize);
    }
    appendUnit(out, '\r');
    appendUnit(out, '\n');
    out.append(body.mid(whole)); // an odd byte at the end stays as it came
    return out;
}
} // namespace

QByteArray playlistFileBytes(const QByteArray& body)
{
    if (body.startsWith("\xFF\xFE"))
        return withCrLf(body, 2, false);
    if (body.startsWith("\xFE\xFF"))
        return withCrLf(body, 2, true);
    return withCrLf(body, 1, false);
}

QByteArray singleStreamPlaylist(const QString& url)
{
    return "#EXTM3U\n" + url.toUtf8() + '\n';
}

QStringList playlistStreams(const QStringList& lines, const QString& ext)
{
    const QString kind = ext.toLower();
    QStringList result;
    if (kind == kPls) {
        for (const QString& line : lines) {
            const std::optional<PlsLine> pls = plsLine(line);
            if (pls && pls->key == u"file" && isStreamValue(pls->value, 1))
                result << pls->value;
        }
    } else if (kind == kM3u) {
        for (const PlaylistEntry& entry : m3uEntries(lines)) {
            if (isStreamValue(entry.location, 3))
                result << entry.location;
        }
    }
    return result;
}

QString readplaylist(const QString& file, QStringList* streams)
{
    const QString path = file.size() < 2 ? temporaryPlaylist() : file;
    if (path.isEmpty())
        return QString();
    const QByteArray bytes = readWholeFile(path, kPlaylistFileLimit).bytes;
    const QString ext = path.mid(path.lastIndexOf(u'.') + 1);
    *streams = playlistStreams(playlistTextLines(bytes), ext);
    return path;
}
