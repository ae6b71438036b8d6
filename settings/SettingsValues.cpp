#include "settings/SettingsValues.h"

#include "core/DirectoryModels.h"
#include "core/GenreTable.h"
#include "core/Globals.h"
#include "core/MenuModel.h"
#include "settings/LanguageList.h"
#include "settings/PlayerCommand.h"

#include <limits>

bool fitsShort(const QString& text, int* value)
{
    return readInteger(text, value) && *value >= std::numeric_limits<short>::min() &&
           *value <= std::numeric_limits<short>::max();
}

void applySettingsValues(const SettingsValues& values, Globals& g, DirectoryModels& models,
                         const SettingsSteps& steps)
{
    g.showsplash = values.showSplash ? 1 : 0;
    g.showreloadallwindow = values.showReloadAllWindow ? QStringLiteral("1") : QStringLiteral("0");
    g.reloadonstartup = values.reloadOnStartup ? 1 : 0;

    for (int i = 0; i < values.visibleGenres.size() && i < kGenreCount; ++i)
        models.mgenre->setVisible(i, values.visibleGenres[i]);

    if (!values.languageKey.isEmpty() && values.languageKey != kBuiltInLanguageKey) {
        g.language = values.languageKey;
        if (steps.applyLanguage)
            steps.applyLanguage();
    } else {
        g.language = QStringLiteral("0");
    }

    models.maxentry = values.maxentry;
    int maxchar = 0;
    if (fitsShort(values.maxchar, &maxchar))
        g.maxchar = maxchar;

    if (values.playerOption == 0) {
        g.player = 0;
    } else if (values.playerOption == 1) {
        g.player = 1;
        g.playerpath = values.playerCommand;
        if (playerProgram(values.playerCommand).isEmpty())
            g.player = 0;
    } else if (values.playerOption == 2) {
        g.player = 2;
    }

    if (steps.saveOwnEntries)
        steps.saveOwnEntries();

    g.leftmouse = values.leftChoice;
    g.rightmouse = values.rightChoice;
    g.playerstart = values.playerStartsShown ? 1 : 0;
}
