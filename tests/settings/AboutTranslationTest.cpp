// The about dialog takes a language: at once when it is loaded, from the main
// form's texts when it is built later.
#include "tests/traymenu/TrayMenuFixture.h"
#include "tests/playback/QtPrinting.h"

#include "about/AboutDialog.h"
#include "about/Form3.h"
#include "app/AuxiliaryWindows.h"
#include "settings/Translation.h"

#include <QLabel>
#include <QPlainTextEdit>

class AboutTranslationTest : public TrayMenuTest {
protected:
    void translate(const QByteArray& entries)
    {
        QDir().mkpath(globals().userFolder + QStringLiteral("/lang"));
        writeFile(globals().userFolder + QStringLiteral("/lang/x.vekl"), entries);
        applyLanguage(QStringLiteral("x.vekl"), form().texts(), form());
    }
};

TEST_F(AboutTranslationTest, LoadedDialogTakesTheTextsAtOnce)
{
    loadForm();
    AuxiliaryWindows windows(form(), shell_);
    windows.about().show();
    Form3* about = windows.about().window();
    ASSERT_NE(about, nullptr);
    translate("3001:Gut\r\n3002:Neuigkeiten\r\n3003:Zeile eins\\nZeile zwei\r\n3004:Spenden\r\n");
    EXPECT_EQ(about->Label2->text(), "Gut");
    EXPECT_EQ(about->Label4->text(), "Neuigkeiten");
    EXPECT_EQ(about->Label7->text(), "Spenden");
    EXPECT_EQ(about->Text1->toPlainText(), "Zeile eins\nZeile zwei");
    windows.about().unload();
}

TEST_F(AboutTranslationTest, DialogBuiltLaterReadsTheTranslatedTexts)
{
    loadForm();
    AuxiliaryWindows windows(form(), shell_);
    translate("3001:Gut\r\n");
    windows.about().show();
    ASSERT_NE(windows.about().window(), nullptr);
    EXPECT_EQ(windows.about().window()->Label2->text(), "Gut");
    windows.about().unload();
}
