// The settings dialog against a stand-in main form: the order of OK, the
// mouse lists, the numeric fields and their arrows (on a timer the test
// fires), the own entries and their dialogs, the player command, the start
// at login and the browse buttons.
#include "core/GenreTable.h"
#include "core/Texts.h"
#include "settings/ArrowRepeat.h"
#include "settings/Autostart.h"
#include "settings/Form2.h"
#include "settings/OwnEntryDialog.h"
#include "tests/settings/SettingsFixture.h"
#include "tests/support/OwnedDirectoryModels.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeWidget>

#include <array>

namespace {

// Fires by hand: the test plays the 200 ms waits.
class ManualTimer : public StepTimer {
public:
    void start(int ms, std::function<void()> tick) override
    {
        intervals.push_back(ms);
        pending = std::move(tick);
    }
    void stop() override { pending = nullptr; }
    // One wait over; false when no step was waiting.
    bool fire()
    {
        if (!pending)
            return false;
        auto tick = std::move(pending);
        pending = nullptr;
        tick();
        return true;
    }
    std::function<void()> pending;
    std::vector<int> intervals;
};

// The main form as the dialog sees it; translations reach the dialog as
// they do from the real one.
class FakeMainForm : public OwnedDirectoryModels, public Form2::Host {
public:
    FakeMainForm()
    {
        QObject::connect(models.mgenre, &MenuModel::changed, [this] { calls.append(QStringLiteral("genre")); });
    }
    void specialreloaded() override
    {
        QFile file(globals().dataFolder() + QStringLiteral("/special.dat"));
        specialsSeen.append(file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("none"));
        calls.append(QStringLiteral("specials"));
    }
    const Texts& texts() const override { return current; }
    void applyTexts(const Texts& texts) override
    {
        current = texts;
        {
            const QSignalBlocker renaming(models.mgenre); // a caption, not a head shown or hidden
            models.mgenre->setCaption(3, texts[TextId::FirstGenre + 3]);
        }
        calls.append(QStringLiteral("texts"));
        maxentryAtTexts = models.maxentry;
        if (dialog)
            dialog->applyTexts(texts);
    }

    bool visible(int genre) const { return models.mgenre->isVisible(genre); }

    QString maxentryAtTexts;
    Texts current;
    QStringList calls;
    QStringList specialsSeen;
    Form2* dialog = nullptr;
};

class Form2Test : public SettingsFolders {
protected:
    void SetUp() override
    {
        SettingsFolders::SetUp();
        qputenv("XDG_CONFIG_HOME", root.filePath(QStringLiteral("config")).toUtf8());
    }
    void TearDown() override
    {
        dialog_.reset();
        qunsetenv("XDG_CONFIG_HOME");
        SettingsFolders::TearDown();
    }
    Form2& load()
    {
        dialog_.reset();
        dialog_ = std::make_unique<Form2>(host_, host_.models, &timer_);
        host_.dialog = dialog_.get();
        dialog_->autostartExecutable = QStringLiteral("/opt/tunelark/tunelark");
        return *dialog_;
    }
    static void loseFocus(QWidget* field)
    {
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(field, &out);
    }
    static QStringList rows(const Form2& dialog)
    {
        QStringList list;
        for (int i = 0; i < dialog.ListView1->topLevelItemCount(); ++i)
            list.append(dialog.ListView1->topLevelItem(i)->text(0) + u'|' + dialog.ListView1->topLevelItem(i)->text(1));
        return list;
    }
    // Answers the next entry dialog with title and address, OK or Cancel.
    void answerEntryDialog(Form2& dialog, const QString& title, const QString& address, bool ok)
    {
        dialog.runEntryDialog = [=](QDialog& entry) {
            auto& own = static_cast<OwnEntryDialog&>(entry);
            own.Text2->setText(address);
            own.Text1->setText(title);
            loseFocus(own.Text1);
            (ok ? own.Command1 : own.Command2)->click();
        };
    }

    FakeMainForm host_;
    ManualTimer timer_;
    std::unique_ptr<Form2> dialog_;
};

} // namespace

TEST_F(Form2Test, LoadTakesTheGlobalsAndTheLanguagesOfTheUserFolder)
{
    Globals& g = globals();
    g.showsplash = 0;
    g.showreloadallwindow = QStringLiteral("1");
    g.reloadonstartup = 1;
    g.player = 2;
    g.playerpath = QStringLiteral("mpv %1");
    g.playerstart = 1;
    g.leftmouse = 1;
    g.rightmouse = 2; // both not 0: the second selection puts the first back to 0
    g.language = QStringLiteral("b.vekl");
    writeFile(userLang("a.vekl"), "language:Alpha\r\n");
    writeFile(userLang("b.vekl"), "language:Beta\r\n");
    host_.models.mgenre->setVisible(4, false);
    Form2& f = load();
    EXPECT_FALSE(f.Check1->isChecked());
    EXPECT_TRUE(f.Check2->isChecked());
    EXPECT_TRUE(f.Check4->isChecked());
    EXPECT_TRUE(f.Option1[2]->isChecked());
    EXPECT_EQ(f.Text3->text(), "mpv %1");
    EXPECT_TRUE(f.Check5->isChecked());
    EXPECT_EQ(f.ic1->count(), 3);
    EXPECT_EQ(f.ic1->currentText(), "Beta");
    EXPECT_EQ(f.Combo1->currentIndex(), 0);
    EXPECT_EQ(f.Combo2->currentIndex(), 2);
    EXPECT_EQ(f.leftChoice, 0);
    EXPECT_EQ(f.rightChoice, 2);
    EXPECT_EQ(f.List1->count(), kGenreCount);
    EXPECT_EQ(f.List1->item(4)->checkState(), Qt::Unchecked);
    EXPECT_EQ(f.List2->item(2)->text(), "Genre Selection");
    EXPECT_EQ(f.List2->item(4)->text(), "Systray Settings");
    EXPECT_EQ(f.Frame2->title(), "Visible Genre");
    EXPECT_EQ(f.Check3->text(), "Start at login");
    EXPECT_TRUE(f.Frame3->isVisibleTo(&f));
    EXPECT_FALSE(f.Frame4->isVisibleTo(&f));
    EXPECT_EQ(f.form5(), nullptr); // the entry dialogs exist only when needed
    EXPECT_FALSE(f.isVisible());
}

TEST_F(Form2Test, OkAppliesEveryPageInItsOrder)
{
    writeFile(userLang("de.vekl"), "language:Deutsch\r\nauthor:Anna\r\n1006:Komoedie\r\n1035:Beenden\r\n");
    Form2& f = load();
    f.open();
    f.Check1->setChecked(false);
    f.Check2->setChecked(false);
    f.Check4->setChecked(true);
    f.List1->item(3)->setCheckState(Qt::Unchecked);
    f.ic1->setCurrentIndex(f.ic1->findData(QStringLiteral("de.vekl")));
    EXPECT_EQ(f.Label2->text(), "Author: Anna");
    f.Text1->setText(QStringLiteral("500"));
    f.Text2->setText(QStringLiteral("72"));
    f.Option1[1]->setChecked(true);
    f.Text3->setText(QStringLiteral("sh %1"));
    f.Combo1->setCurrentIndex(1);
    f.Check5->setChecked(true);
    answerEntryDialog(f, "Own FM", "http://own.test/listen.pls", true);
    f.newEntry();

    f.Command3->click();
    const Globals& g = globals();
    EXPECT_EQ(g.showsplash, 0);
    EXPECT_EQ(g.showreloadallwindow, "0");
    EXPECT_EQ(g.reloadonstartup, 1);
    EXPECT_FALSE(host_.visible(3));
    EXPECT_TRUE(host_.visible(2));
    EXPECT_EQ(g.language, "de.vekl");
    EXPECT_EQ(host_.current[TextId::Quit], "Beenden");
    EXPECT_EQ(host_.models.maxentry, "500"); // typed values are taken as they are
    EXPECT_EQ(g.maxchar, 72);
    EXPECT_EQ(g.player, 1);
    EXPECT_EQ(g.playerpath, "sh %1");
    EXPECT_EQ(g.leftmouse, 1);
    EXPECT_EQ(g.rightmouse, 0);
    EXPECT_EQ(g.playerstart, 1);
    EXPECT_FALSE(f.isVisible());
    // Genres before the language: the rebuilt genre list keeps the new
    // check marks under the translated captions; special.dat written before
    // the specials are read again.
    EXPECT_EQ(host_.calls.indexOf("texts"), host_.calls.lastIndexOf("genre") + 1);
    EXPECT_EQ(f.List1->item(3)->text(), "Komoedie");
    EXPECT_EQ(f.List1->item(3)->checkState(), Qt::Unchecked);
    EXPECT_EQ(f.Label2->text(), "Author: Anna");
    EXPECT_EQ(host_.maxentryAtTexts, "20"); // the language before maxentry
    EXPECT_EQ(host_.specialsSeen, QStringList{"Own FM%#$http://own.test/listen.pls\r\n"});
    EXPECT_EQ(f.ownEntriesChanged, 0);
}

TEST_F(Form2Test, CancelTakesEveryPageBackSoTheNextOkAppliesNothingOfIt)
{
    writeFile(userLang("de.vekl"), "language:Deutsch\r\nauthor:Anna\r\n1035:Beenden\r\n");
    Globals& g = globals();
    g.player = 2;
    g.playerpath = QStringLiteral("mpv %1");
    g.maxchar = 50;
    g.language = QStringLiteral("0"); // the built-in texts
    const Globals before = g;
    Form2& f = load();
    f.open();
    const QString languageLine = f.Label2->text();
    f.Check1->setChecked(!f.Check1->isChecked());
    f.Check2->setChecked(!f.Check2->isChecked());
    f.Check3->setChecked(true);
    f.Check4->setChecked(!f.Check4->isChecked());
    f.List1->item(3)->setCheckState(Qt::Unchecked);
    f.ic1->setCurrentIndex(f.ic1->findData(QStringLiteral("de.vekl")));
    f.Text1->setText(QStringLiteral("77"));
    f.Text2->setText(QStringLiteral("66"));
    f.Option1[1]->setChecked(true);
    f.Text3->setText(QStringLiteral("sh %1"));
    f.Combo2->setCurrentIndex(1);
    f.Check5->setChecked(!f.Check5->isChecked());
    f.cancel();

    f.open();
    EXPECT_EQ(f.Label2->text(), languageLine);
    EXPECT_TRUE(f.Option1[2]->isChecked());
    EXPECT_EQ(f.Text3->text(), "mpv %1");
    EXPECT_EQ(f.Combo2->currentIndex(), 0);
    f.applySettings();
    EXPECT_EQ(g.showsplash, before.showsplash);
    EXPECT_EQ(g.showreloadallwindow, before.showreloadallwindow);
    EXPECT_EQ(g.reloadonstartup, before.reloadonstartup);
    EXPECT_EQ(g.language, before.language);
    EXPECT_EQ(g.maxchar, 50);
    EXPECT_EQ(g.player, 2);
    EXPECT_EQ(g.playerpath, "mpv %1");
    EXPECT_EQ(g.leftmouse, before.leftmouse);
    EXPECT_EQ(g.rightmouse, before.rightmouse);
    EXPECT_EQ(g.playerstart, before.playerstart);
    EXPECT_TRUE(host_.visible(3));
    EXPECT_EQ(host_.models.maxentry, "20");
    EXPECT_FALSE(host_.calls.contains("texts"));
    EXPECT_FALSE(autostartEntryExists());
}

TEST_F(Form2Test, BuiltInLanguageStoresZeroAndKeepsTheTexts)
{
    writeFile(userLang("de.vekl"), "language:Deutsch\r\n1035:Beenden\r\n");
    globals().language = QStringLiteral("de.vekl");
    Form2& f = load();
    f.open();
    f.ic1->setCurrentIndex(0);
    EXPECT_EQ(f.Label2->text(), "Please Restart the Program!");
    f.applySettings();
    EXPECT_EQ(globals().language, "0");
    EXPECT_FALSE(host_.calls.contains("texts"));
    EXPECT_FALSE(host_.calls.contains("specials")); // the own entries were not touched
}

TEST_F(Form2Test, OneMouseButtonAlwaysOpensTheMainMenu)
{
    Form2& f = load();
    f.Combo1->setCurrentIndex(1); // "Open Genremenu" for the left button
    EXPECT_EQ(f.Combo2->currentIndex(), 0);
    f.Combo2->setCurrentIndex(2);
    EXPECT_EQ(f.Combo1->currentIndex(), 0);
    EXPECT_EQ(f.leftChoice, 0);
    EXPECT_EQ(f.rightChoice, 2);
    f.Combo2->setCurrentIndex(0);
    f.Combo1->setCurrentIndex(2);
    EXPECT_EQ(f.rightChoice, 0);
    EXPECT_EQ(f.leftChoice, 2);
}

TEST(ArrowRepeatTest, StepsEvery200msBetweenTheBounds)
{
    struct Case {
        ArrowRule rule;
        const char* start;
        QStringList shown; // every value written, in order
    };
    const Case cases[] = {
        {kMaxentryUp, "95", {"96", "97", "98", "99", "100"}},
        {kMaxentryUp, "100", {}},
        {kMaxentryUp, "99", {"100"}},
        {kMaxentryDown, "23", {"22", "21", "20"}},
        {kMaxentryDown, "20", {}},
        {kMaxcharDown, "43", {"42", "41", "40"}},
        {kMaxcharDown, "40", {}},
        {kMaxcharUp, "98", {"99", "100"}},
        {kMaxentryUp, "abc", {}}, // only a numeric field steps
        {kMaxentryUp, "500", {"501"}}, // outside the bounds: one step, then the bound stops it
        {kMaxcharDown, "10", {"9"}},
    };
    for (const Case& c : cases) {
        ManualTimer timer;
        QString field = QString::fromLatin1(c.start);
        QStringList shown;
        ArrowRepeat repeat(timer, c.rule, [&] { return field; }, [&](const QString& text) {
            field = text;
            shown.append(text);
        });
        repeat.press();
        int waits = 0;
        while (timer.fire())
            ++waits;
        EXPECT_EQ(shown, c.shown) << c.start;
        for (int interval : timer.intervals)
            EXPECT_EQ(interval, 200);
        EXPECT_LE(waits, int(c.shown.size())) << c.start;
        repeat.release();
    }
}

TEST_F(Form2Test, ReleasingTheArrowStopsTheRepeat)
{
    Form2& f = load();
    f.open();
    f.Text1->setText(QStringLiteral("30"));
    f.Image1->pressed();
    EXPECT_EQ(f.Text1->text(), "31"); // the first step comes at once
    ASSERT_TRUE(timer_.fire());
    EXPECT_EQ(f.Text1->text(), "32");
    f.Image1->released();
    EXPECT_FALSE(timer_.fire());
    EXPECT_EQ(f.Text1->text(), "32");

    f.Text2->setText(QStringLiteral("41"));
    f.Image3->pressed();
    while (timer_.fire()) {
    }
    f.Image3->released();
    EXPECT_EQ(f.Text2->text(), "40");
}

TEST_F(Form2Test, NumericFieldsTakeTheirValueBackWhenNotNumeric)
{
    globals().maxchar = 55;
    host_.models.maxentry = QStringLiteral("30");
    Form2& f = load();
    f.open();
    struct Case {
        QLineEdit* field;
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {f.Text1, "500", "500"}, {f.Text1, "letters", "30"}, {f.Text1, "", "30"},
        {f.Text2, "70", "70"},   {f.Text2, "70000", "55"},    {f.Text2, "x1", "55"},
        {f.Text2, "-32768", "-32768"},
    };
    for (const Case& c : cases) {
        c.field->setText(QString::fromLatin1(c.typed));
        loseFocus(c.field);
        EXPECT_EQ(c.field->text(), QString::fromLatin1(c.kept)) << c.typed;
    }
}

TEST_F(Form2Test, OwnEntriesComeFromTheUserFolderElseTheInstallation)
{
    writeFile(globals().installationDataFolder() + QStringLiteral("/special.dat"), "Shipped%#$http://s.test/a.pls\r\n");
    Form2& f = load();
    EXPECT_EQ(rows(f), QStringList{"Shipped|http://s.test/a.pls"});
    writeFile(userData("special.dat"),
              "Old%#$http://a.test/old.pls%#$19990101\r\nOne part only\r\nx\r\nNew%#$http://a.test/new.pls\r\n");
    f.loadOwnEntries();
    EXPECT_EQ(rows(f), (QStringList{"Old|http://a.test/old.pls", "New|http://a.test/new.pls"}));
    EXPECT_FALSE(f.Command7->isEnabled());
    EXPECT_FALSE(f.Command8->isEnabled());
}

TEST_F(Form2Test, NewRemoveAndEditMarkTheListAsChanged)
{
    writeFile(userData("special.dat"), "A%#$http://a.test/a.pls\r\nB%#$http://a.test/b.pls\r\n");
    Form2& f = load();
    answerEntryDialog(f, "C", "http://a.test/c.pls", false);
    f.newEntry();
    EXPECT_EQ(f.ownEntriesChanged, 0); // cancelled: no new row
    answerEntryDialog(f, "C", "http://a.test/c.pls", true);
    f.newEntry();
    EXPECT_EQ(f.ownEntriesChanged, 1);
    EXPECT_EQ(f.ListView1->currentItem()->text(0), "C");
    EXPECT_TRUE(f.ListView1->currentItem()->isSelected());
    EXPECT_TRUE(f.Command7->isEnabled());
    EXPECT_TRUE(f.Command8->isEnabled());
    EXPECT_EQ(f.ListView1->currentItem()->toolTip(1), "The Stream URL");

    f.ownEntriesChanged = 0;
    QStringList asked;
    f.askYesNo = [&](const QString& text) {
        asked.append(text);
        return false;
    };
    f.removeEntry();
    EXPECT_EQ(asked, QStringList{"Delete this Entry?"});
    EXPECT_EQ(rows(f).size(), 3);
    EXPECT_EQ(f.ownEntriesChanged, 0);
    f.askYesNo = [](const QString&) { return true; };
    f.removeEntry();
    EXPECT_EQ(rows(f), (QStringList{"A|http://a.test/a.pls", "B|http://a.test/b.pls"}));
    EXPECT_EQ(f.ownEntriesChanged, 1);

    f.ownEntriesChanged = 0;
    f.ListView1->setCurrentItem(f.ListView1->topLevelItem(0));
    QString prefilled;
    f.runEntryDialog = [&](QDialog& entry) {
        auto& edit = static_cast<OwnEntryDialog&>(entry);
        prefilled = edit.Text1->text() + u'|' + edit.Text2->text();
        EXPECT_TRUE(edit.Command1->isEnabled()); // the prefilled address counted as a change
        edit.Command2->click();
    };
    f.editEntry();
    EXPECT_EQ(prefilled, "A|http://a.test/a.pls");
    EXPECT_EQ(f.ownEntriesChanged, 0); // cancelled: nothing changed
    f.ListView1->setCurrentItem(f.ListView1->topLevelItem(1));
    answerEntryDialog(f, "B2", "https://a.test/b2.pls", true);
    f.editEntry();
    EXPECT_EQ(rows(f), (QStringList{"A|http://a.test/a.pls", "B2|https://a.test/b2.pls"}));

    f.applySettings();
    EXPECT_EQ(readFile(userData("special.dat")), "A%#$http://a.test/a.pls\r\nB2%#$https://a.test/b2.pls\r\n");
    EXPECT_EQ(f.ownEntriesChanged, 0);
}

TEST_F(Form2Test, EditWithoutAChangeLeavesTheFileAndItsDatesAlone)
{
    const QByteArray file = "A%#$http://a.test/a.pls%#$20991231\r\nB%#$http://a.test/b.pls%#$20991231\r\n";
    writeFile(userData("special.dat"), file);
    Form2& f = load();
    f.ListView1->setCurrentItem(f.ListView1->topLevelItem(0));
    for (bool ok : {false, true}) {
        f.runEntryDialog = [ok](QDialog& entry) { (ok ? static_cast<OwnEntryDialog&>(entry).Command1
                                                      : static_cast<OwnEntryDialog&>(entry).Command2)->click(); };
        f.editEntry();
        EXPECT_EQ(f.ownEntriesChanged, 0) << (ok ? "OK without a change" : "Cancel");
    }
    f.applySettings();
    EXPECT_EQ(readFile(userData("special.dat")), file);
    EXPECT_FALSE(host_.calls.contains("specials"));

    // A real change keeps the dates of the entry and of the others.
    answerEntryDialog(f, "A2", "http://a.test/a.pls", true);
    f.editEntry();
    EXPECT_EQ(f.ownEntriesChanged, 1);
    f.applySettings();
    EXPECT_EQ(readFile(userData("special.dat")),
              "A2%#$http://a.test/a.pls%#$20991231\r\nB%#$http://a.test/b.pls%#$20991231\r\n");
}

TEST_F(Form2Test, OwnEntriesThatCannotBeSavedAreToldOfAndStay)
{
    QDir().mkpath(userData("special.dat")); // a folder where the file should be: it cannot be read
    Form2& f = load();
    QStringList told;
    f.tell = [&](const QString& text) { told << text; };
    answerEntryDialog(f, "New", "http://a.test/new.pls", true);
    f.newEntry();
    f.applySettings();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains("could not save the own entries")) << told[0].toStdString();
    EXPECT_EQ(f.ownEntriesChanged, 1);
    EXPECT_EQ(rows(f), QStringList{"New|http://a.test/new.pls"});
    EXPECT_TRUE(QFileInfo(userData("special.dat")).isDir());
}

TEST_F(Form2Test, EmptyingTheListDeletesSpecialsCancelRestoresIt)
{
    const QByteArray file = "A%#$http://a.test/a.pls%#$20991231\r\n";
    writeFile(userData("special.dat"), file);
    Form2& f = load();
    f.askYesNo = [](const QString&) { return true; };
    f.ListView1->setCurrentItem(f.ListView1->topLevelItem(0));
    f.removeEntry();
    f.cancel();
    EXPECT_EQ(rows(f), QStringList{"A|http://a.test/a.pls"});
    EXPECT_EQ(readFile(userData("special.dat")), file);
    EXPECT_TRUE(host_.specialsSeen.isEmpty());

    f.ListView1->setCurrentItem(f.ListView1->topLevelItem(0));
    f.removeEntry();
    f.applySettings();
    EXPECT_FALSE(QFileInfo::exists(userData("special.dat")));
    EXPECT_EQ(host_.specialsSeen, QStringList{"none"});

    // An OK without changes to the list leaves the file alone.
    writeFile(userData("special.dat"), file);
    f.applySettings();
    EXPECT_EQ(readFile(userData("special.dat")), file);
}

TEST_F(Form2Test, EntryDialogOkRule)
{
    Form2& f = load();
    Form5 add(*f.ListView1);
    EXPECT_FALSE(add.Command1->isEnabled());
    add.Text2->setText(QStringLiteral("http://a.test/x.pls")); // address first
    EXPECT_FALSE(add.Command1->isEnabled());
    add.Text1->setText(QStringLiteral("X"));
    EXPECT_FALSE(add.Command1->isEnabled()); // until the title loses the focus
    loseFocus(add.Text1);
    EXPECT_TRUE(add.Command1->isEnabled());
    add.Text2->setText(QStringLiteral("mms://a.test/x")); // no address a list file takes
    EXPECT_FALSE(add.Command1->isEnabled());

    Form6 edit(*f.ListView1);
    edit.fill(QStringLiteral("T"), QStringLiteral("http://a.test/t.pls"));
    EXPECT_TRUE(edit.Command1->isEnabled());
    edit.Text1->clear();
    EXPECT_TRUE(edit.Command1->isEnabled());
    loseFocus(edit.Text1);
    EXPECT_FALSE(edit.Command1->isEnabled());
    EXPECT_EQ(add.windowTitle(), "Add Own Entry");
    EXPECT_EQ(edit.windowTitle(), "Edit Entry");
}

TEST_F(Form2Test, TranslatedEntryDialogShowsOnceThenTheBuiltInTexts)
{
    Form2& f = load();
    Texts texts;
    texts.set(2002, QStringLiteral("Jawohl"));
    texts.set(2033, QStringLiteral("Eigener Eintrag"));
    f.applyTexts(texts);
    ASSERT_NE(f.form5(), nullptr);
    ASSERT_NE(f.form6(), nullptr);
    EXPECT_FALSE(f.form5()->isVisible());
    EXPECT_EQ(f.form6()->Command1->text(), "Jawohl");
    QStringList seen;
    f.runEntryDialog = [&](QDialog& entry) {
        seen.append(entry.windowTitle() + u'|' + static_cast<OwnEntryDialog&>(entry).Command1->text());
    };
    f.newEntry();
    f.newEntry();
    EXPECT_EQ(seen, (QStringList{"Eigener Eintrag|Jawohl", "Add Own Entry|OK"}));
    EXPECT_EQ(f.form5(), nullptr);
}

TEST_F(Form2Test, IdsWithSeveralElementsSetThemAll)
{
    Form2& f = load();
    Texts texts;
    texts.set(2017, QStringLiteral("Genres"));
    texts.set(2040, QStringLiteral("Symbol"));
    texts.set(2002, QStringLiteral("Gut"));
    texts.set(2041, QStringLiteral("Hauptmenü"));
    texts.set(2008, QStringLiteral("Beim Anmelden starten"));
    f.applyTexts(texts);
    EXPECT_EQ(f.Frame2->title(), "Genres");
    EXPECT_EQ(f.List2->item(2)->text(), "Genres");
    EXPECT_EQ(f.Frame6->title(), "Symbol");
    EXPECT_EQ(f.List2->item(4)->text(), "Symbol");
    EXPECT_EQ(f.Command3->text(), "Gut");
    EXPECT_EQ(f.form5()->Command1->text(), "Gut");
    EXPECT_EQ(f.form6()->Command1->text(), "Gut");
    EXPECT_EQ(f.Combo1->itemText(0), "Hauptmenü");
    EXPECT_EQ(f.Combo2->itemText(0), "Hauptmenü");
    EXPECT_EQ(f.Check3->text(), "Beim Anmelden starten");
    EXPECT_EQ(f.List2->item(0)->text(), "Program Settings");
}

TEST_F(Form2Test, PlayerCommandNeedsAProgramByPathOrOnPath)
{
    struct Case {
        const char* command;
        int player;
    };
    const Case cases[] = {
        {"sh %1", 1},
        {"/bin/sh -c true", 1},
        {"\"/bin/sh\"", 1},
        {"tunelark-no-such-player %1", 0},
        {"/nonexistent/mpv %1", 0},
        {"@data %1", 0}, // a file, but no program
        {"\"@program\" %1", 1}, // quoted, the path holds a blank
        {"@program %1", 0},     // unquoted, the blank ends the word
        {"\"/nonexistent/My Player/play\" %1", 0},
        {"\"@data\" %1", 0},
        {"", 0},
    };
    const QString data = root.filePath(QStringLiteral("not-a-program"));
    writeFile(data, "x");
    QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner);
    const QString program = root.filePath(QStringLiteral("My Player/play"));
    writeFile(program, "#!/bin/sh\n");
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Form2& f = load();
    for (const Case& c : cases) {
        const QString command = QString::fromLatin1(c.command)
                                    .replace(QStringLiteral("@data"), data)
                                    .replace(QStringLiteral("@program"), program);
        f.Option1[1]->setChecked(true);
        f.Text3->setText(command);
        f.applySettings();
        EXPECT_EQ(globals().player, c.player) << c.command;
        EXPECT_EQ(globals().playerpath, command);
        EXPECT_TRUE(f.Option1[1]->isChecked());
        EXPECT_EQ(f.playerNote().isEmpty(), c.player == 1) << c.command;
    }
    f.Text3->setText(QStringLiteral("tunelark-no-such-player %1"));
    EXPECT_EQ(f.playerNote(), "\"tunelark-no-such-player\" names no program: the default player is used.");
    f.Option1[0]->setChecked(true);
    EXPECT_EQ(f.playerNote(), QString());
}

TEST_F(Form2Test, StartAtLoginIsTheAutostartEntry)
{
    Form2& f = load();
    EXPECT_FALSE(f.Check3->isChecked());
    f.Check3->setChecked(true);
    f.applySettings();
    ASSERT_TRUE(autostartEntryExists());
    EXPECT_EQ(autostartEntryPath(), root.filePath(QStringLiteral("config/autostart/tunelark.desktop")));
    const QByteArray entry = readFile(autostartEntryPath());
    EXPECT_TRUE(entry.contains("Exec=\"/opt/tunelark/tunelark\"\n")) << entry.constData();
    EXPECT_TRUE(entry.startsWith("[Desktop Entry]\n"));
    f.Check3->setChecked(false);
    f.open();
    EXPECT_TRUE(f.Check3->isChecked()); // the box shows what is there
    f.Check3->setChecked(false);
    f.applySettings();
    EXPECT_FALSE(autostartEntryExists());
    EXPECT_EQ(autostartEntry(QStringLiteral("/a \"b\"/$x")).contains("Exec=\"/a \\\"b\\\"/\\$x\"\n"), true);
}

TEST_F(Form2Test, BrowseButtonsOfferProgramsAndPictures)
{
    Form2& f = load();
    std::vector<FileRequest> asked;
    QString answer = QStringLiteral("/bin/sh");
    f.pickFile = [&](const FileRequest& request) {
        asked.push_back(request);
        return answer;
    };
    f.Text3->setText(QStringLiteral("tunelark-no-such-player %1"));
    f.Command5->click();
    EXPECT_EQ(f.Text3->text(), "/bin/sh"); // the whole field, "%1" not added
    answer.clear();
    f.Command5->click();
    EXPECT_EQ(f.Text3->text(), "/bin/sh"); // cancelled
    f.Command9->click();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].filter, "All files (*)");
    EXPECT_EQ(asked[0].startAt, "/usr/bin");
    EXPECT_EQ(asked[1].startAt, "/bin/sh");
    EXPECT_EQ(asked[2].filter, "Icon files (*.png *.svg *.ico);;All files (*)");
    EXPECT_EQ(asked[2].startAt, globals().installationFolder);
    EXPECT_EQ(f.Text4->toolTip(), "not yet");
}

TEST_F(Form2Test, PageListShowsOnePageAtItsPlace)
{
    Form2& f = load();
    QGroupBox* pages[] = {f.Frame3, f.Frame4, f.Frame2, f.Frame5, f.Frame6};
    for (int page = 0; page < 5; ++page) {
        f.List2->setCurrentRow(page);
        for (int other = 0; other < 5; ++other)
            EXPECT_EQ(pages[other]->isVisibleTo(&f), other == page) << page;
        EXPECT_EQ(pages[page]->pos(), QPoint(184, 8));
    }
}

TEST_F(Form2Test, CloseCommandAnnouncesTheEnd)
{
    Form2& f = load();
    f.open();
    bool closed = false;
    QObject::connect(&f, &Form2::closedBySystem, [&] { closed = true; });
    f.close();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(f.isVisible());
}
