#pragma once
// The languages the two language boxes offer, and the author line of the
// settings dialog. Both look only in the user folder's lang folder.

#include <QString>
#include <optional>
#include <vector>

class QComboBox;

// Key and text of the built-in entry of the language boxes.
inline const QString kBuiltInLanguageKey = QStringLiteral("build");
inline const QString kBuiltInLanguageText = QStringLiteral("English (Build in)");

struct LanguageChoice {
    QString text; // the file's "language" entry
    QString key;  // the file name, or kBuiltInLanguageKey
    bool operator==(const LanguageChoice&) const = default;
};

// The built-in entry, then one entry per "*.vekl" file of the folder with a
// "language" entry (its first), in alphabetical order of the file names.
std::vector<LanguageChoice> listLanguages(const QString& folder);

// Fills a language box with the choices (key as item data), the built-in
// entry selected.
void fillLanguageBox(QComboBox* box, const std::vector<LanguageChoice>& choices);

// The index of the box entry whose key is key; -1 when there is none.
int languageBoxIndex(const QComboBox* box, const QString& key);
QString languageBoxKey(const QComboBox* box, int index);

// The author's name last read for the author line; empty at start.
QString& langAuthor();

// The author line of the user folder's language file name: the file's
// "2009" word (else "Author"), ": " and its "author" entry (else "unknow"),
// the last entry of each counting; sets langAuthor(). Nothing when the
// user folder holds no such file.
std::optional<QString> languageAuthorLine(const QString& name);
