#pragma once
// What the settings dialog shows, as plain values, and what "OK" makes of
// them: the settings globals and the directory's models, with no widget.

#include <QList>
#include <QString>
#include <functional>

struct DirectoryModels;
struct Globals;

struct SettingsValues {
    bool showSplash = false;
    bool showReloadAllWindow = false;
    bool reloadOnStartup = false;
    QList<bool> visibleGenres;    // the genre list's check marks, in order
    QString languageKey;             // the language box's key; empty or built-in: none
    QString maxentry;                // as typed
    QString maxchar;                 // as typed; kept when no short number
    int playerOption = -1;           // 0 default, 1 own command, 2 internal; -1 none checked
    QString playerCommand;
    int leftChoice = 0;
    int rightChoice = 0;
    bool playerStartsShown = false;
};

// The steps of "OK" that reach beyond the values, run at their place in it.
struct SettingsSteps {
    std::function<void()> applyLanguage;  // after globals' language is set to a file's key
    std::function<void()> saveOwnEntries; // after the player, before the mouse choices
};

// True when text is a whole number that fits a short (the line length's rule).
bool fitsShort(const QString& text, int* value);

// "OK" in its order: the values onto g and models, the steps between them.
void applySettingsValues(const SettingsValues& values, Globals& g, DirectoryModels& models,
                         const SettingsSteps& steps);
