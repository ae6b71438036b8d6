#pragma once
// The translation: the entries of a language file put into a Texts value,
// which the windows then take their texts from.

#include <QString>
#include <vector>

#include "core/Texts.h"
#include "settings/LanguageFile.h"

class TranslatableWindow;

// True for the keys the translation applies: four-digit text IDs of the
// table, except the start-up and chooser texts (0001 to 0004) and the
// author word (2009), which their own readers take.
bool isTranslatedKey(const QString& key);

// current with every translated entry applied in order (a later entry
// overrides an earlier one); other entries are ignored. Texts keep what
// the file holds, "\n" included: the about text breaks its lines when it
// is shown.
Texts translateTexts(Texts current, const std::vector<LanguageEntry>& entries);

// The language file name (user folder first, then the installation folder)
// applied on top of current; current unchanged when no file is found.
Texts translatedTexts(const Texts& current, const QString& name);

// translatedTexts handed to target, whether a file was found or not (the
// windows rebuild what depends on the texts either way).
void applyLanguage(const QString& name, const Texts& current, TranslatableWindow& target);
