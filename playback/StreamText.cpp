#include "playback/StreamText.h"

#include <QStringDecoder>
#include <array>

namespace {
// Windows-1252 at 0x80..0x9F; 0 where the code page has no character.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

bool isControl(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}
} // namespace

QString decodeStreamText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    text.clear();
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        const char16_t high = (b >= 0x80 && b <= 0x9F) ? kCp1252High[b - 0x80] : 0;
        text.append(QChar(high ? high : char16_t(b)));
    }
    return text;
}

QString ptrtostring(const char* text)
{
    return text ? decodeStreamText(QByteArray(text)) : QString();
}

QString getformatname(uint32_t ctype)
{
    struct Name {
        uint32_t code;
        const char* name;
    };
    static constexpr Name names[] = {
        {0x10000, "Custom"},    {0x10001, "Wave"},      {0x10002, "Ogg"},      {0x10003, "MP1"},
        {0x10004, "MP2"},       {0x10005, "MP3"},       {0x10006, "AIFF"},     {0x10200, "CDA"},
        {0x10300, "WMA"},       {0x10500, "WavPack"},   {0x10600, "OptimFROG"}, {0x10700, "Monkey's Audio"},
        {0x10900, "FLAC"},      {0x10A00, "Musepack"},  {0x10B00, "AAC"},      {0x10B01, "MP4"},
        {0x10C00, "Speex"},     {0x10E00, "ALAC"},      {0x10F00, "TTA"},      {0x11000, "AC3"},
        {0x11D00, "DTA"},       {0x20000, "MOD"},       {0x20001, "MTM"},      {0x20002, "S3M"},
        {0x20003, "XM"},        {0x20004, "IT"},        {0x20005, "MO3"},
    };
    for (const Name& n : names) {
        if (n.code == ctype)
            return QString::fromLatin1(n.name);
    }
    return QStringLiteral("Unknown");
}

std::optional<QString> streamTitle(const QByteArray& metadata)
{
    static const QByteArray prefix = "StreamTitle='";
    if (!metadata.startsWith(prefix))
        return std::nullopt;
    const QByteArray rest = metadata.mid(prefix.size());
    qsizetype end = rest.indexOf("';");
    if (end < 0)
        end = rest.lastIndexOf('\'');
    return decodeStreamText(end < 0 ? rest : rest.left(end));
}

QString withoutControlCharacters(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (!isControl(c))
            shown.append(c);
    }
    return shown;
}

QString cleanfilename(const QString& title, int maxBytes)
{
    static const QString forbidden = QStringLiteral(":/\\?*|<>\"");
    QString name;
    int bytes = 0;
    for (qsizetype i = 0; i < title.size(); ++i) {
        const QChar c = title.at(i);
        // A leading dot would hide the file.
        if (isControl(c) || forbidden.contains(c) || (name.isEmpty() && c == u'.'))
            continue;
        // A surrogate pair is one character: kept or cut whole.
        const bool pair = c.isHighSurrogate() && i + 1 < title.size() && title.at(i + 1).isLowSurrogate();
        const QString character = pair ? title.mid(i, 2) : QString(c);
        const int size = int(character.toUtf8().size());
        if (bytes + size > maxBytes)
            break;
        name += character;
        bytes += size;
        if (pair)
            ++i;
    }
    return name;
}
