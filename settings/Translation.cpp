#include "settings/Translation.h"

#include "core/TranslatableWindow.h"

bool isTranslatedKey(const QString& key)
{
    if (key.size() != 4)
        return false;
    for (const QChar c : key) {
        if (c < u'0' || c > u'9')
            return false;
    }
    const int id = key.toInt();
    return id > TextId::SelectLanguage && id != TextId::Author && Texts::isKnownId(id);
}

Texts translateTexts(Texts current, const std::vector<LanguageEntry>& entries)
{
    for (const LanguageEntry& entry : entries) {
        if (isTranslatedKey(entry.key))
            current.set(entry.key.toInt(), entry.text);
    }
    return current;
}

Texts translatedTexts(const Texts& current, const QString& name)
{
    const QString path = findLanguageFile(name);
    if (path.isEmpty())
        return current;
    return translateTexts(current, readLanguageEntries(path));
}

void applyLanguage(const QString& name, const Texts& current, TranslatableWindow& target)
{
    target.applyTexts(translatedTexts(current, name));
}
