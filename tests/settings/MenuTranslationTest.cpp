// The translation reaching the main form: every element of an ID and no
// other, the windows of the main form, the texts that later rebuilt menus
// take, the language step of the load, and the settings dialog opened from
// the tray menu with its changes in the settings file written at shutdown.
#include "tests/traymenu/TrayMenuFixture.h"
#include "tests/playback/QtPrinting.h"

#include "core/MenuModel.h"
#include "core/SettingsFile.h"
#include "core/TranslatableWindow.h"
#include "directory/ReloadForm.h"
#include "directory/SearchForm.h"
#include "settings/Form2.h"
#include "settings/OwnEntryDialog.h"
#include "settings/Translation.h"
#include "traymenu/EditFavs.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <map>

namespace {

void collectMenu(const QMenu* menu, const QString& path, std::map<QString, QString>& texts)
{
    int n = 0;
    for (const QAction* action : menu->actions()) {
        const QString name = path + u'/' + (action->objectName().isEmpty() ? QString::number(n) : action->objectName());
        texts[name] = action->text();
        if (action->menu())
            collectMenu(action->menu(), name, texts);
        ++n;
    }
}

void collectWidgets(const QWidget* window, const QString& path, std::map<QString, QString>& texts)
{
    texts[path + QStringLiteral("/title")] = window->windowTitle();
    int n = 0;
    for (const QObject* child : window->findChildren<QObject*>()) {
        // Windows of their own (the hidden entry dialogs) are not this one's.
        if (auto* widget = qobject_cast<const QWidget*>(child); widget && widget->window() != window)
            continue;
        const QString name = path + u'/' + QString::number(n++);
        if (auto* label = qobject_cast<const QLabel*>(child))
            texts[name] = label->text();
        else if (auto* button = qobject_cast<const QAbstractButton*>(child))
            texts[name] = button->text();
        else if (auto* frame = qobject_cast<const QGroupBox*>(child))
            texts[name] = frame->title();
        else if (auto* list = qobject_cast<const QListWidget*>(child)) {
            for (int i = 0; i < list->count(); ++i)
                texts[name + u'.' + QString::number(i)] = list->item(i)->text();
        }
    }
}

// Every text the user can see in the menus and the main form's windows.
std::map<QString, QString> visibleTexts(Form1& form)
{
    std::map<QString, QString> texts;
    collectMenu(form.menus.mainmenu, QStringLiteral("menu"), texts);
    collectWidgets(&form.directorySearch().form(), QStringLiteral("search"), texts);
    collectWidgets(form.reloadform(), QStringLiteral("reload"), texts);
    collectWidgets(&form.editfavs(), QStringLiteral("editfavs"), texts);
    collectWidgets(&form.settingsDialog(), QStringLiteral("settings"), texts);
    return texts;
}

QStringList changedNames(const std::map<QString, QString>& before, const std::map<QString, QString>& after)
{
    QStringList changed;
    for (const auto& [name, text] : after) {
        const auto old = before.find(name);
        if (old == before.end() || old->second != text)
            changed.append(name);
    }
    return changed;
}

struct RegisteredWindow : TranslatableWindow {
    void applyTexts(const Texts& texts) override { onTop = texts[TextId::OnTop]; }
    QString onTop;
};

} // namespace

class MenuTranslationTest : public TrayMenuTest {
protected:
    QString userLang(const QString& name) const { return globals().userFolder + QStringLiteral("/lang/") + name; }
    void writeLanguage(const QString& name, const QByteArray& entries)
    {
        QDir().mkpath(globals().userFolder + QStringLiteral("/lang"));
        writeFile(userLang(name), entries);
    }
    void translate(const QString& name) { applyLanguage(name, form().texts(), form()); }
};

TEST_F(MenuTranslationTest, OneEntryChangesOnlyItsElement)
{
    loadForm();
    writeLanguage("quit.vekl", "1035:Beenden\r\n");
    const auto before = visibleTexts(form());
    translate("quit.vekl");
    EXPECT_EQ(changedNames(before, visibleTexts(form())), QStringList{"menu/mnuquit"});
    EXPECT_EQ(form().menus.mnuquit->text(), "Beenden");
    // The same file again: the same texts.
    const auto once = visibleTexts(form());
    translate("quit.vekl");
    EXPECT_EQ(visibleTexts(form()), once);
}

TEST_F(MenuTranslationTest, IdsWithSeveralElementsSetEveryOne)
{
    loadForm();
    writeLanguage("x.vekl", "1038:Suche\r\n2002:Jawohl\r\n2003:Abbrechen\r\n1022:Neu laden\r\n1039:Neue Suche\r\n"
                            "5002:Favoriten\r\n4001:Alle laden\r\n1040:Suchen nach\r\n1002:Genres & mehr\r\n");
    translate("x.vekl");
    Form1& f = form();
    EXPECT_EQ(f.menus.mgenre->caption(19), "Suche");
    EXPECT_EQ(f.directorySearch().form().Label3->text(), "Suche");
    EXPECT_EQ(f.directorySearch().form().Label2->text(), "Suchen nach");
    EXPECT_EQ(f.settingsDialog().Command3->text(), "Jawohl");
    EXPECT_EQ(f.editfavs().Command2->text(), "Jawohl");
    EXPECT_EQ(f.editfavs().Command3->text(), "Abbrechen");
    EXPECT_EQ(f.settingsDialog().form5()->Command1->text(), "Jawohl");
    EXPECT_EQ(f.settingsDialog().form6()->Command1->text(), "Jawohl");
    EXPECT_EQ(f.editfavs().windowTitle(), "Favoriten");
    EXPECT_EQ(f.reloadform()->Label1->text(), "Alle laden");
    EXPECT_EQ(f.menus.genremenu->menuAction()->text(), "Genres && mehr"); // "&" shown, no mnemonic
    for (int i = 0; i < kGenreCount; ++i) {
        const MenuModel& stations = *f.menus.subgenre[size_t(i)];
        EXPECT_EQ(stations.caption(stations.lastIndex()), i == kSearchGenre ? "Neue Suche" : "Neu laden") << i;
    }
    EXPECT_EQ(f.texts()[TextId::Reload], "Neu laden");
}

TEST_F(MenuTranslationTest, GenresBuiltLaterTakeTheTranslatedCommandItem)
{
    loadForm();
    writeLanguage("x.vekl", "1022:Neu laden\r\n1039:Neue Suche\r\n");
    translate("x.vekl");
    writeFile(userData("Jazz.dat"), "Blue FM%#$http://a.test/blue.pls\r\n");
    writeFile(userData("search.dat"), "Found%#$http://a.test/found.pls\r\n");
    form().directory().ladeoffline(*form().menus.subgenre[7], userData("Jazz.dat"), QString());
    form().directory().ladeoffline(*form().menus.subgenre[19], userData("search.dat"), QStringLiteral("suche"));
    const MenuModel& jazz = *form().menus.subgenre[7];
    const MenuModel& search = *form().menus.subgenre[19];
    EXPECT_EQ(jazz.caption(jazz.lastIndex()), "Neu laden");
    EXPECT_EQ(search.caption(search.lastIndex()), "Neue Suche");
}

TEST_F(MenuTranslationTest, WindowsLoadedBeforeALanguageChangeTakeItAndOnesGoneDoNot)
{
    loadForm();
    Form1& f = form();
    f.directorySearch().form();
    f.reloadform();
    f.editfavs();
    f.settingsDialog();
    writeLanguage("x.vekl", "1038:Suche\r\n2002:Jawohl\r\n4001:Alle laden\r\n");
    translate("x.vekl");
    EXPECT_EQ(f.directorySearch().form().Label3->text(), "Suche");
    EXPECT_EQ(f.reloadform()->Label1->text(), "Alle laden");
    EXPECT_EQ(f.editfavs().Command2->text(), "Jawohl");
    EXPECT_EQ(f.settingsDialog().Command3->text(), "Jawohl");

    // The close command destroys the settings dialog, the end the reload window.
    emit f.settingsDialog().closedBySystem();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    f.unloadReloadWindow();
    writeLanguage("y.vekl", "1038:Buscar\r\n");
    translate("y.vekl");
    EXPECT_EQ(f.directorySearch().form().Label3->text(), "Buscar");
    EXPECT_EQ(f.settingsDialogIfLoaded(), nullptr);
}

TEST_F(MenuTranslationTest, RegisteredWindowsTakeTheTexts)
{
    loadForm();
    RegisteredWindow player;
    form().translatableWindows().add(&player);
    writeLanguage("x.vekl", "6005:Immer oben\r\n");
    translate("x.vekl");
    EXPECT_EQ(player.onTop, "Immer oben");
    form().translatableWindows().remove(&player);
}

TEST_F(MenuTranslationTest, LoadAppliesTheConfiguredLanguage)
{
    writeFile(globals().userFolder + QStringLiteral("/settings.cfg"), "language=deutsch.vekl\r\n");
    QDir().mkpath(globals().userFolder + QStringLiteral("/lang"));
    QFile::copy(QStringLiteral(TUNELARK_TEST_SOURCE_DIR "/lang/deutsch.vekl"), userLang("deutsch.vekl"));
    globals().language = QStringLiteral("deutsch.vekl");
    loadForm();
    Form1& f = form();
    EXPECT_EQ(f.menus.mnusetup->text(), "Einstellungen");
    EXPECT_EQ(f.menus.mgenre->caption(5), "Dance und House");
    EXPECT_EQ(f.settingsDialog().List1->item(5)->text(), "Dance und House");
    EXPECT_EQ(f.settingsDialog().windowTitle(), "Tunelark-Einstellungen");
    EXPECT_EQ(f.settingsDialog().Label2->text(), QString::fromUtf8("Übersetzung: Tunelark-Übersetzungsteam"));
    EXPECT_EQ(loadSteps_.first(), "language"); // before the lists were read
}

TEST_F(MenuTranslationTest, LoadWithoutLanguageFillsTheGenreList)
{
    loadForm();
    Form2& settings = form().settingsDialog();
    EXPECT_EQ(settings.Label2->text(), QString());
    ASSERT_EQ(settings.List1->count(), kGenreCount);
    EXPECT_EQ(settings.List1->item(0)->text(), "Top 25 Streams");
    EXPECT_EQ(settings.List1->item(19)->text(), "Search");
}

TEST_F(MenuTranslationTest, SettingsItemOpensTheDialogTheCloseCommandEndsIt)
{
    loadForm();
    writeLanguage("x.vekl", "language:X\r\n2001:Einstellungen\r\n");
    translate("x.vekl");
    form().menus.mnusetup->trigger();
    Form2* first = form().settingsDialogIfLoaded();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->windowTitle(), "Einstellungen");
    QPointer<Form2> watch(first);
    first->close();
    EXPECT_EQ(form().settingsDialogIfLoaded(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
    form().menus.mnusetup->trigger();
    Form2* second = form().settingsDialogIfLoaded();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->windowTitle(), "Tunelark Settings"); // a new window shows the built-in texts
    EXPECT_EQ(second->List1->count(), kGenreCount);
}

TEST_F(MenuTranslationTest, OkReachesTheMenusAtOnceAndTheSettingsFileAtShutdown)
{
    writeFile(globals().userFolder + QStringLiteral("/settings.cfg"), "maxentry=20\r\n");
    writeLanguage("deutsch.vekl", "language:Deutsch\r\n1033:Einstellungen\r\n1037:Eigene\r\n");
    loadForm();
    Form1& f = form();
    f.menus.mnusetup->trigger();
    Form2& d = *f.settingsDialogIfLoaded();
    d.ic1->setCurrentIndex(d.ic1->findData(QStringLiteral("deutsch.vekl")));
    d.List1->item(2)->setCheckState(Qt::Unchecked);
    d.Option1[2]->setChecked(true);
    d.Text1->setText(QStringLiteral("35"));
    d.runEntryDialog = [](QDialog& entry) {
        auto& add = static_cast<OwnEntryDialog&>(entry);
        add.Text1->setText(QStringLiteral("Mein Sender"));
        add.Text2->setText(QStringLiteral("http://own.test/mein.pls"));
        add.updateOkButton();
        add.Command1->click();
    };
    d.newEntry();
    d.Command3->click();

    EXPECT_EQ(f.menus.mnusetup->text(), "Einstellungen");
    EXPECT_FALSE(f.menus.mgenre->isVisible(2));
    EXPECT_TRUE(f.menus.mgenrespecial->isVisible());
    EXPECT_EQ(f.menus.mgenrespecial->text(), "Eigene");
    ASSERT_EQ(f.menus.subspecial->count(), 1);
    EXPECT_EQ(f.menus.subspecial->caption(0), "Mein Sender");
    EXPECT_EQ(readFile(userData("special.dat")), "Mein Sender%#$http://own.test/mein.pls\r\n");

    MainSettings settings = f.settingsForWriting();
    const QString file = QString::fromUtf8(formatSettingsFile(settings, globals()));
    EXPECT_TRUE(file.contains("genre=1;1;0;1;")) << file.toStdString();
    EXPECT_TRUE(file.contains("\r\nlanguage=deutsch.vekl\r\n"));
    EXPECT_TRUE(file.contains("\r\nmaxentry=35\r\n"));
    EXPECT_TRUE(file.contains("\r\nplayer=2\r\n"));
}

TEST_F(MenuTranslationTest, TrayMenusStayUsableWhileTheDialogIsOpen)
{
    loadForm();
    form().menus.mnusetup->trigger();
    ASSERT_TRUE(form().settingsDialogIfLoaded()->isVisible());
    EXPECT_FALSE(form().settingsDialogIfLoaded()->isModal());
    form().trayCallback(TrayIcon::kLeftButtonUp);
    ASSERT_EQ(tray_.popped.size(), 1u);
    EXPECT_EQ(tray_.popped.front(), form().menus.mainmenu);
}

TEST_F(MenuTranslationTest, EndOfTheProgramWhileAnEntryDialogWaits)
{
    loadForm();
    form().menus.mnusetup->trigger();
    Form2* settings = form().settingsDialogIfLoaded();
    ASSERT_NE(settings, nullptr);
    QPointer<Form2> watch(settings);
    bool closedAtTheEnd = false;
    bool waited = false;
    settings->runEntryDialog = [&](QDialog& entry) {
        entry.open(); // a dialog as the user sees it; the shutdown closes it
        waited = settings->isWaitingForUser();
        form().unloadSettings(); // the shutdown's step for it, from inside the dialog's wait
        closedAtTheEnd = !entry.isVisible();
    };
    settings->newEntry();
    EXPECT_TRUE(waited);
    EXPECT_TRUE(closedAtTheEnd);
    EXPECT_EQ(form().settingsDialogIfLoaded(), nullptr);
    EXPECT_FALSE(watch.isNull()); // still there while its own code runs
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
}
