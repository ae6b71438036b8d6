// What "OK" makes of the dialog's values, without a dialog: the globals and
// the genre heads, and where the language and the own entries come in.
#include "core/Globals.h"
#include "settings/SettingsValues.h"
#include "tests/support/OwnedDirectoryModels.h"

#include <gtest/gtest.h>

TEST(SettingsValues, OkTakesEachValueByItsRuleInOrder)
{
    OwnedDirectoryModels owned;
    Globals g;
    g.maxchar = 40;
    g.playerpath = QStringLiteral("old");
    SettingsValues values;
    values.showSplash = true;
    values.visibleGenres = {true, false};
    values.languageKey = QStringLiteral("deutsch.vekl");
    values.maxentry = QStringLiteral("abc"); // sent unchanged
    values.maxchar = QStringLiteral("40000"); // no short: the old length stays
    values.playerOption = 1;
    values.playerCommand = QStringLiteral("/no/such/player %1");
    values.leftChoice = 2;
    QStringList steps;
    applySettingsValues(values, g, owned.models,
                        {[&] { steps << QStringLiteral("language ") + g.language; },
                         [&] { steps << QStringLiteral("entries, player %1, left %2").arg(g.player).arg(g.leftmouse); }});
    EXPECT_EQ(steps, (QStringList{QStringLiteral("language deutsch.vekl"), QStringLiteral("entries, player 0, left 0")}));
    EXPECT_EQ(g.showsplash, 1);
    EXPECT_EQ(g.showreloadallwindow, QStringLiteral("0"));
    EXPECT_TRUE(owned.models.mgenre->isVisible(0));
    EXPECT_FALSE(owned.models.mgenre->isVisible(1));
    EXPECT_TRUE(owned.models.mgenre->isVisible(2)); // no check mark given: left alone
    EXPECT_EQ(owned.models.maxentry, QStringLiteral("abc"));
    EXPECT_EQ(g.maxchar, 40);
    EXPECT_EQ(g.player, 0); // a command naming no program falls back to the default player
    EXPECT_EQ(g.playerpath, QStringLiteral("/no/such/player %1"));
    EXPECT_EQ(g.leftmouse, 2);

    // The built-in language, and no player option checked.
    values.languageKey = QStringLiteral("build");
    values.playerOption = -1;
    values.maxchar = QStringLiteral("55");
    steps.clear();
    applySettingsValues(values, g, owned.models, {});
    EXPECT_EQ(g.language, QStringLiteral("0"));
    EXPECT_EQ(g.player, 0);
    EXPECT_EQ(g.maxchar, 55);
    EXPECT_TRUE(steps.isEmpty());
}
