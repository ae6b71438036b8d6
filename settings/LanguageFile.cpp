#include "settings/LanguageFile.h"

#include "core/FileOps.h"
#include "core/Globals.h"
#include "core/TextFile.h"

namespace {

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

void readLanguageFile(const QString& path, const std::function<bool(const QString& key, const QString& text)>& visit)
{
    for (const QString& line : readTextLines(path)) {
        if (line.size() < 2 || line.startsWith(u'#') || line.startsWith(u'\''))
            continue;
        const QString entry = stripComment(line);
        const qsizetype colon = entry.indexOf(u':');
        if (colon < 0)
            continue;
        if (!visit(entry.left(colon), entry.mid(colon + 1)))
            return;
    }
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
