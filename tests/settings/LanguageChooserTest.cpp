// The first-start chooser: its list, the preview of 0002-0004 and the result.
#include "settings/LanguageChooser.h"
#include "tests/settings/SettingsFixture.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

TEST_F(SettingsFolders, ChooserWithoutLanguagesOffersEnglishAndStoresZero)
{
    Form4 chooser;
    EXPECT_EQ(chooser.windowTitle(), "Tunelark INFO");
    ASSERT_EQ(chooser.ic1->count(), 1);
    EXPECT_EQ(chooser.ic1->itemText(0), "English (Build in)");
    chooser.Command1->click();
    EXPECT_EQ(globals().language, "0");
}

TEST_F(SettingsFolders, ChooserPreviewsAndTakesTheChoice)
{
    writeFile(userLang("all.vekl"), "language:All\r\n0002:Erster Start\r\n0003:Zeile 1\\nZeile 2\r\n0004:Sprache\r\n");
    writeFile(userLang("only3.vekl"), "language:Only3\r\n0003:Nur drei\r\n1035:Beenden\r\n");
    Form4 chooser;
    const ChooserCaptions builtIn = chooser.captions();
    EXPECT_EQ(builtIn, (ChooserCaptions{"First Start", "You can find the Program on the Systray!", "Select your Language"}));

    chooser.ic1->setCurrentIndex(chooser.ic1->findData(QStringLiteral("all.vekl")));
    EXPECT_EQ(chooser.captions(), (ChooserCaptions{"Erster Start", "Zeile 1\nZeile 2", "Sprache"}));
    chooser.ic1->setCurrentIndex(chooser.ic1->findData(QStringLiteral("only3.vekl")));
    EXPECT_EQ(chooser.captions(), (ChooserCaptions{"Erster Start", "Nur drei", "Sprache"}));
    chooser.ic1->setCurrentIndex(0);
    EXPECT_EQ(chooser.captions(), builtIn);

    chooser.ic1->setCurrentIndex(chooser.ic1->findData(QStringLiteral("only3.vekl")));
    chooser.Command1->click();
    EXPECT_EQ(globals().language, "only3.vekl");
}

TEST_F(SettingsFolders, ChooserClosedOtherwiseLeavesTheLanguage)
{
    writeFile(userLang("a.vekl"), "language:A\r\n");
    globals().language = QStringLiteral("0");
    Form4 chooser;
    chooser.ic1->setCurrentIndex(1);
    chooser.reject();
    EXPECT_EQ(globals().language, "0");
}

TEST_F(SettingsFolders, ChooserFileGoneMeansBuiltIn)
{
    writeFile(userLang("a.vekl"), "language:A\r\n0002:x\r\n");
    globals().language = QStringLiteral("a.vekl");
    Form4 chooser;
    QFile::remove(userLang("a.vekl"));
    chooser.ic1->setCurrentIndex(1);
    EXPECT_EQ(globals().language, "0");
    EXPECT_EQ(chooser.captions().frame1, "First Start");
}
