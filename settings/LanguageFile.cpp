#include "settings/LanguageFile.h"

#include "core/FileOps.h"
#include "core/Globals.h"
#include "core/TextFile.h"

#include <QStringDecoder>

#include <array>

namespace {

// CP1252 where it differs from Latin-1: 0x80 to 0x9F. The five bytes the
// code page leaves undefined keep their Latin-1 meaning.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString trimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin);
}

bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(u'/') && name != u"." && name != u"..";
}

} // namespace

QString decodeLanguageText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    text.resize(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes.at(i));
        text[i] = byte >= 0x80 && byte < 0xA0 ? QChar(kCp1252High[byte - 0x80]) : QChar(byte);
    }
    return text;
}

QString stripComment(const QString& line)
{
    QString kept = line;
    const qsizetype apostrophe = kept.indexOf(u'\'');
    if (apostrophe >= 0) {
        kept.truncate(apostrophe);
    } else {
        const qsizetype hash = kept.indexOf(u'#');
        if (hash >= 0)
            kept.truncate(hash);
    }
    return trimBlanks(kept).remove(u'\t');
}

bool parseLanguageLine(const QString& line, LanguageEntry* entry)
{
    if (line.size() < 2 || line.startsWith(u'#') || line.startsWith(u'\''))
        return false;
    const QString kept = stripComment(line);
    const qsizetype colon = kept.indexOf(u':');
    if (colon < 0)
        return false;
    entry->key = kept.left(colon);
    entry->text = kept.mid(colon + 1);
    return true;
}

void readLanguageFile(const QString& path, const std::function<bool(const QString& key, const QString& text)>& visit)
{
    const FileRead file = readWholeFile(path, kLanguageFileLimit);
    if (file.status != ReadStatus::Read)
        return;
    const QStringList lines = splitLines(decodeLanguageText(file.bytes));
    LanguageEntry entry;
    for (const QString& line : lines) {
        if (parseLanguageLine(line, &entry) && !visit(entry.key, entry.text))
            return;
    }
}

std::vector<LanguageEntry> readLanguageEntries(const QString& path)
{
    std::vector<LanguageEntry> entries;
    readLanguageFile(path, [&](const QString& key, const QString& text) {
        entries.push_back({key, text});
        return true;
    });
    return entries;
}

QString firstLanguageEntry(const QString& path, const QString& key)
{
    QString found;
    readLanguageFile(path, [&](const QString& entryKey, const QString& text) {
        if (entryKey != key)
            return true;
        found = text;
        return false;
    });
    return found;
}

bool isLanguageConfigured(const QString& language)
{
    return language != u"0" && language.size() >= 2;
}

QString userLanguageFolder()
{
    return globals().userFolder + QStringLiteral("/lang");
}

QString findLanguageFile(const QString& name)
{
    if (!isPlainFileName(name))
        return {};
    const QString relative = QStringLiteral("/lang/") + name;
    for (const QString& folder : {globals().userFolder, globals().installationFolder}) {
        if (FileExists(folder + relative))
            return folder + relative;
    }
    return {};
}

QString userLanguageFile(const QString& name)
{
    if (!isPlainFileName(name))
        return {};
    const QString path = userLanguageFolder() + u'/' + name;
    return FileExists(path) ? path : QString();
}

QStringList splitWords(const QString& text, const QString& delimiter)
{
    if (text.isEmpty() || text == u"\"")
        return {};
    QString inner = text;
    if (inner.size() >= 2 && inner.startsWith(u'"') && inner.endsWith(u'"'))
        inner = inner.mid(1, inner.size() - 2);
    QStringList pieces;
    for (const QString& piece : inner.split(delimiter, Qt::SkipEmptyParts)) {
        const QString trimmed = trimBlanks(piece);
        if (!trimmed.isEmpty())
            pieces.append(trimmed);
    }
    return pieces;
}
