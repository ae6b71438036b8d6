// "Alarm…": the dialog offers the favorites, OK keeps the alarm in
// tunelark.ini beside the lines already there, and the next start arms it.
#include "tests/traymenu/TrayMenuFixture.h"

#include "core/Globals.h"
#include "playback/AlarmDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>

namespace {
QString iniPath()
{
    return globals().userFolder + QStringLiteral("/tunelark.ini");
}
} // namespace

TEST_F(TrayMenuTest, TheAlarmIsChosenFromTheFavoritesAndKeptForTheNextStart)
{
    writeFile(userData(QStringLiteral("favs.dat")),
              "Jazz Night%#$http://127.0.0.1:9/jazz.pls\r\nMorning Talk%#$http://127.0.0.1:9/talk.pls\r\n");
    writeFile(iniPath(), "# mine\r\nnotify=0\r\n");
    Form1& f = loadForm();
    EXPECT_FALSE(f.player().alarm().next().isValid()) << "no alarm without one set";
    f.menus.mnualarm->trigger();
    AlarmDialog* dialog = f.alarmDialogIfLoaded();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(dialog->cboFavorite->count(), 2);
    EXPECT_EQ(dialog->cboFavorite->itemText(1), QStringLiteral("Morning Talk"));
    EXPECT_FALSE(dialog->chkAlarm->isChecked());
    EXPECT_FALSE(dialog->lblNoFavorites->isVisibleTo(dialog));

    dialog->chkAlarm->setChecked(true);
    dialog->timeEdit->setTime(QTime(6, 45));
    dialog->cboFavorite->setCurrentIndex(1);
    dialog->cmdOk->click();
    EXPECT_FALSE(dialog->isVisible());
    const QDateTime next = f.player().alarm().next();
    ASSERT_TRUE(next.isValid());
    EXPECT_EQ(next.time(), QTime(6, 45));
    EXPECT_GT(next, QDateTime::currentDateTime());
    EXPECT_EQ(readFile(iniPath()), QByteArray("# mine\r\nnotify=0\r\nalarm=1\r\nalarm_time=06:45\r\n"
                                              "alarm_station=Morning Talk\r\nalarm_address=http://127.0.0.1:9/talk.pls\r\n"));

    // The next start: armed again, and the dialog shows it.
    Form1& again = loadForm();
    const AlarmSetting kept = again.player().alarm().setting();
    EXPECT_EQ(kept, (AlarmSetting{true, QTime(6, 45), QStringLiteral("Morning Talk"), QStringLiteral("http://127.0.0.1:9/talk.pls")}));
    EXPECT_EQ(again.player().alarm().next(), next);
    again.menus.mnualarm->trigger();
    AlarmDialog* shown = again.alarmDialogIfLoaded();
    EXPECT_TRUE(shown->chkAlarm->isChecked());
    EXPECT_EQ(shown->timeEdit->time(), QTime(6, 45));
    EXPECT_EQ(shown->cboFavorite->currentText(), QStringLiteral("Morning Talk"));

    // Off: kept off, the other lines as they were.
    shown->chkAlarm->setChecked(false);
    shown->cmdOk->click();
    EXPECT_FALSE(again.player().alarm().next().isValid());
    EXPECT_TRUE(readFile(iniPath()).startsWith("# mine\r\nnotify=0\r\nalarm=0\r\n"));
}

TEST_F(TrayMenuTest, WithoutFavoritesTheAlarmCannotBeSwitchedOn)
{
    Form1& f = loadForm();
    f.menus.mnualarm->trigger();
    AlarmDialog* dialog = f.alarmDialogIfLoaded();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->cboFavorite->count(), 0);
    EXPECT_FALSE(dialog->chkAlarm->isEnabled());
    EXPECT_TRUE(dialog->lblNoFavorites->isVisibleTo(dialog));
    dialog->cmdOk->click();
    EXPECT_FALSE(f.player().alarm().setting().on);
}
