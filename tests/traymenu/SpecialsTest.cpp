// Own entries: special.dat, the expiry rule and the shutdown rewrite.
#include "tests/traymenu/TrayMenuFixture.h"

#include "core/Globals.h"
#include "traymenu/SpecialsList.h"
#include "core/TodayStamp.h"

#include <QAction>
#include <QFile>

namespace {
const QString kToday = QStringLiteral("20260110");

QStringList captions(const MenuModel& menu)
{
    QStringList list;
    for (int i = 0; i < menu.count(); ++i)
        list.append(menu.caption(i));
    return list;
}
} // namespace

class SpecialsTest : public TrayMenuTest {
protected:
    // A loaded form whose "today" is kToday, then special.dat re-read.
    Form1& loadWithSpecials(const QByteArray& file, int maxchar = 50)
    {
        clock_.date = QDate::fromString(kToday, QStringLiteral("yyyyMMdd"));
        Form1& f = loadForm();
        globals().maxchar = maxchar;
        writeFile(userData("special.dat"), file);
        static_cast<Form2::Host&>(f).specialreloaded();
        return f;
    }
};

TEST(TodayStampTest, EightDigitsYearMonthDay)
{
    EXPECT_EQ(dateStamp(QDate(2026, 1, 9)), QStringLiteral("20260109"));
    EXPECT_EQ(dateStamp(QDate(987, 12, 31)), QStringLiteral("09871231"));
    EXPECT_EQ(todayStamp().size(), 8);
}

TEST_F(SpecialsTest, ExpiryAndLineRulesDecideWhatIsShown)
{
    Form1& f = loadWithSpecials("Today%#$http://a/today.pls%#$20260110\r\n"
                                "Yesterday%#$http://a/yesterday.pls%#$20260109\r\n"
                                "No separator at all\r\n"
                                "Four%#$http://a/four.pls%#$19990101%#$extra\r\n"
                                "Empty date%#$http://a/empty.pls%#$\r\n"
                                "A title far longer than twenty%#$http://a/long.pls\r\n"
                                "Later%#$http://a/later.pls%#$20301231\r\n"
                                "x\r\n",
                                20);
    EXPECT_EQ(captions(*f.menus.subspecial), (QStringList{"Today", "Four", "A title far long ...", "Later"}));
    EXPECT_EQ(f.menus.subspecial->tag(1), QStringLiteral("http://a/four.pls"));
    EXPECT_TRUE(f.specialsExpired());
    EXPECT_TRUE(f.menus.mgenrespecial->isVisible());
    EXPECT_TRUE(f.menus.mgenrespecial->isEnabled());
    EXPECT_TRUE(f.menus.specialtrenner->isVisible());

    ASSERT_TRUE(f.writeSpecials());
    EXPECT_EQ(readFile(userData("special.dat")),
              "Today%#$http://a/today.pls\r\nFour%#$http://a/four.pls\r\n"
              "A title far longer than twenty%#$http://a/long.pls\r\nLater%#$http://a/later.pls\r\n");
}

TEST_F(SpecialsTest, EveryReadingShortensCaptions)
{
    Form1& f = loadWithSpecials("A title far longer than twenty%#$http://a/long.pls\r\n", 20);
    ASSERT_EQ(captions(*f.menus.subspecial), QStringList{"A title far long ..."});
    f.ladespecial(userData("special.dat"));
    EXPECT_EQ(captions(*f.menus.subspecial), QStringList{"A title far long ..."});
}

TEST_F(SpecialsTest, WithoutExpiryTheFileIsLeftAsItIs)
{
    const QByteArray file = "Later%#$http://a/later.pls%#$20301231\r\nPlain%#$http://a/plain.pls\r\n";
    Form1& f = loadWithSpecials(file);
    EXPECT_FALSE(f.specialsExpired());
    ASSERT_TRUE(f.writeSpecials());
    EXPECT_EQ(readFile(userData("special.dat")), file);
}

TEST_F(SpecialsTest, NoShownEntryGivesADisabledPlaceholderThatIsNeverWritten)
{
    Form1& f = loadWithSpecials("Fresh%#$http://a/fresh.pls\r\n");
    ASSERT_EQ(captions(*f.menus.subspecial), QStringList{"Fresh"});

    writeFile(userData("special.dat"), "Gone%#$http://a/gone.pls%#$20000101\r\nbroken line\r\n");
    static_cast<Form2::Host&>(f).specialreloaded();
    EXPECT_EQ(captions(*f.menus.subspecial), QStringList{SpecialsList::kEmptyCaption});
    EXPECT_EQ(f.menus.subspecial->tag(0), QString());
    EXPECT_FALSE(f.menus.subspecial->isEnabled(0));
    EXPECT_TRUE(f.specials().showsPlaceholder());
    EXPECT_TRUE(f.menus.mgenrespecial->isVisible());

    ASSERT_TRUE(f.writeSpecials());
    EXPECT_FALSE(QFile::exists(userData("special.dat")));
}

TEST_F(SpecialsTest, TooShortFileShowsThePlaceholderInsteadOfAStaleEntry)
{
    Form1& f = loadWithSpecials("Fresh%#$http://a/fresh.pls\r\nSecond%#$http://a/second.pls\r\n");
    writeFile(userData("special.dat"), "\n");
    static_cast<Form2::Host&>(f).specialreloaded();
    EXPECT_EQ(captions(*f.menus.subspecial), QStringList{SpecialsList::kEmptyCaption});
    EXPECT_FALSE(f.menus.subspecial->isEnabled(0));

    writeFile(userData("special.dat"), "Back%#$http://a/back.pls\r\n");
    static_cast<Form2::Host&>(f).specialreloaded();
    EXPECT_EQ(captions(*f.menus.subspecial), QStringList{"Back"});
    EXPECT_TRUE(f.menus.subspecial->isEnabled(0));
}

TEST_F(SpecialsTest, HeadAppearsWithAFileAndGoesWithout)
{
    Form1& f = loadForm();
    EXPECT_FALSE(f.menus.mgenrespecial->isVisible());
    EXPECT_FALSE(f.menus.specialtrenner->isVisible());

    writeFile(installData("special.dat"), "Shipped%#$http://a/shipped.pls\r\n");
    static_cast<Form2::Host&>(f).specialreloaded();
    EXPECT_TRUE(f.menus.mgenrespecial->isVisible());
    EXPECT_EQ(captions(*f.menus.subspecial), QStringList{"Shipped"});

    writeFile(userData("special.dat"), "Mine%#$http://a/mine.pls\r\n");
    static_cast<Form2::Host&>(f).specialreloaded();
    EXPECT_EQ(captions(*f.menus.subspecial), QStringList{"Mine"}) << "the user folder comes first";

    QFile::remove(userData("special.dat"));
    QFile::remove(installData("special.dat"));
    static_cast<Form2::Host&>(f).specialreloaded();
    EXPECT_FALSE(f.menus.mgenrespecial->isVisible());
    EXPECT_FALSE(f.menus.mgenrespecial->isEnabled());
    EXPECT_FALSE(f.menus.specialtrenner->isVisible());
}

TEST_F(SpecialsTest, LoadReadsTheSpecialsWithTodaysDate)
{
    writeFile(userData("special.dat"), "Old%#$http://a/old.pls%#$19990101\r\nNew%#$http://a/new.pls%#$99991231\r\n");
    Form1& f = loadForm();
    EXPECT_EQ(f.todayStamp(), todayStamp());
    EXPECT_EQ(captions(*f.menus.subspecial), QStringList{"New"});
    EXPECT_TRUE(f.specialsExpired());
    EXPECT_TRUE(f.menus.mgenrespecial->isVisible());
}
