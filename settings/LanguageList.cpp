#include "settings/LanguageList.h"

#include "core/Texts.h"
#include "settings/LanguageFile.h"

#include <QComboBox>
#include <QDir>

std::vector<LanguageChoice> listLanguages(const QString& folder)
{
    std::vector<LanguageChoice> choices{{kBuiltInLanguageText, kBuiltInLanguageKey}};
    const QDir lang(folder);
    if (!lang.exists())
        return choices;
    const QStringList names = lang.entryList({QStringLiteral("*.vekl")}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        bool found = false;
        QString text;
        readLanguageFile(lang.filePath(name), [&](const QString& key, const QString& entry) {
            if (key != u"language")
                return true;
            found = true;
            text = entry;
            return false;
        });
        if (found)
            choices.push_back({text, name});
    }
    return choices;
}

void fillLanguageBox(QComboBox* box, const std::vector<LanguageChoice>& choices)
{
    const QSignalBlocker quiet(box);
    box->clear();
    for (const LanguageChoice& choice : choices)
        box->addItem(choice.text, choice.key);
    box->setCurrentIndex(0);
}

int languageBoxIndex(const QComboBox* box, const QString& key)
{
    return box->findData(key);
}

QString languageBoxKey(const QComboBox* box, int index)
{
    return box->itemData(index).toString();
}

QString& langAuthor()
{
    static QString author;
    return author;
}

std::optional<QString> languageAuthorLine(const QString& name)
{
    const QString path = userLanguageFile(name);
    if (path.isEmpty())
        return std::nullopt;
    QString word = Texts::builtIn(TextId::Author);
    langAuthor() = QStringLiteral("unknow");
    readLanguageFile(path, [&](const QString& key, const QString& text) {
        if (key == u"2009")
            word = text;
        else if (key == u"author")
            langAuthor() = text;
        return true;
    });
    return word + QStringLiteral(": ") + langAuthor();
}
