// Every window of the program as assistive technology sees it, walked from
// its accessible interface through all children on the offscreen platform:
// every control has a name, the skinned windows and their picture buttons
// also a description, and the names follow a language chosen while the
// program runs.
#include "tests/traymenu/TrayMenuFixture.h"

#include "about/AboutDialog.h"
#include "about/Form3.h"
#include "app/AuxiliaryWindows.h"
#include "directory/ReloadForm.h"
#include "directory/SearchForm.h"
#include "playback/AlarmDialog.h"
#include "playback/PlayerWindow.h"
#include "playback/VolumeForm.h"
#include "settings/LanguageChooser.h"
#include "settings/LanguageFile.h"
#include "settings/OwnEntryDialog.h"
#include "settings/Translation.h"
#include "traymenu/EditFavs.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include "skin/PictureButton.h"

namespace {

// What a user works: these need a name.
bool isControl(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::EditableText:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::Table:
    case QAccessible::PageTab:
    case QAccessible::ListItem:
    case QAccessible::TreeItem:
    case QAccessible::Dial:
        return true;
    default:
        return false;
    }
}

QString where(const QString& window, QAccessibleInterface* item)
{
    const QObject* object = item->object();
    QString name = object ? object->objectName() : QString();
    if (object && name.isEmpty())
        name = QString::fromLatin1(object->metaObject()->className());
    return window + u'/' + name + QStringLiteral(" role ") + QString::number(int(item->role()));
}

// Walks item and its children; notes each shown control without a name.
void walk(QAccessibleInterface* item, const QString& window, QStringList* missing, int depth = 0)
{
    if (!item || depth > 40)
        return;
    if (item->state().invisible)
        return;
    if (isControl(item->role()) && item->text(QAccessible::Name).trimmed().isEmpty())
        *missing << where(window, item);
    for (int i = 0; i < item->childCount(); ++i)
        walk(item->child(i), window, missing, depth + 1);
}

class AccessibleNames : public TrayMenuTest {
protected:
    void SetUp() override
    {
        TrayMenuTest::SetUp();
        writeFile(userData(QStringLiteral("favs.dat")), "Jazz Night%#$http://127.0.0.1:9/jazz.pls\r\n");
        const QDir shipped(QStringLiteral(TUNELARK_TEST_SOURCE_DIR "/lang"));
        QDir().mkpath(userLanguageFolder());
        for (const QString& name : shipped.entryList({QStringLiteral("*.vekl")}, QDir::Files))
            QFile::copy(shipped.filePath(name), userLanguageFolder() + u'/' + name);
        loadForm();
    }
};

TEST_F(AccessibleNames, EveryControlOfEveryWindowHasANameAndSkinnedWindowsADescription)
{
    Form2& settings = form().settingsDialog();
    settings.open();
    static_cast<TranslatableWindow&>(form()).applyTexts(form().texts()); // creates the entry dialogs
    Form4 chooser;
    AuxiliaryWindows windows(form(), shell_);
    windows.about().show();
    ASSERT_NE(windows.about().window(), nullptr);
    form().openAlarmDialog();
    PlayerWindow& player = *form().player().window();
    struct Window {
        const char* name;
        QWidget* widget;
        bool skinned;
    };
    const Window all[] = {
        {"settings", &settings, false},
        {"new entry", settings.form5(), false},
        {"edit entry", settings.form6(), false},
        {"first start", &chooser, false},
        {"organiser", &form().editfavs(), false},
        {"alarm", form().alarmDialogIfLoaded(), false},
        {"about", windows.about().window(), true},
        {"search", &form().directorySearch().form(), true},
        {"reload", form().reloadform(), true},
        {"player", &player, true},
        {"volume", form().player().volumeForm(), true},
    };
    QStringList missing;
    for (const Window& w : all) {
        ASSERT_NE(w.widget, nullptr) << w.name;
        w.widget->show();
        QCoreApplication::processEvents();
        QAccessibleInterface* root = QAccessible::queryAccessibleInterface(w.widget);
        ASSERT_NE(root, nullptr) << w.name;
        if (w.name == std::string("settings")) {
            for (int page = 0; page < 5; ++page) {
                settings.List2->setCurrentRow(page);
                walk(root, QStringLiteral("settings page %1").arg(page), &missing);
            }
        } else {
            walk(root, QString::fromLatin1(w.name), &missing);
        }
        if (w.skinned) {
            EXPECT_FALSE(root->text(QAccessible::Name).isEmpty()) << w.name;
            EXPECT_FALSE(root->text(QAccessible::Description).isEmpty()) << w.name;
            // Its picture buttons are buttons with a name and a description.
            int buttons = 0;
            for (QLabel* label : w.widget->findChildren<QLabel*>()) {
                QAccessibleInterface* item = QAccessible::queryAccessibleInterface(label);
                if (item->role() != QAccessible::Button)
                    continue;
                ++buttons;
                EXPECT_FALSE(item->text(QAccessible::Name).isEmpty()) << w.name << " " << label->objectName().toStdString();
                EXPECT_FALSE(item->text(QAccessible::Description).isEmpty()) << w.name << " " << label->objectName().toStdString();
            }
            const bool hasButtons = w.widget != form().player().volumeForm();
            EXPECT_EQ(buttons > 0, hasButtons) << w.name;
        }
        w.widget->hide();
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u'\n').toStdString();
    windows.about().unload();
}

TEST_F(AccessibleNames, TheNamesFollowALanguageChosenWhileItRuns)
{
    PlayerWindow& player = *form().player().window();
    VolumeForm& volume = *form().player().volumeForm();
    ReloadForm& reload = *form().reloadform();
    applyLanguage(QStringLiteral("deutsch.vekl"), form().texts(), form());
    const struct {
        QWidget* widget;
        QString name;
        QString description;
    } cases[] = {
        {&player, QStringLiteral("Tunelark-Player"), form().texts()[TextId::PlayerWindowHelp]},
        {player.Image2, QStringLiteral("Stopp"), QStringLiteral("Beendet die Wiedergabe")},
        {&volume, QStringLiteral("Lautstärke"), form().texts()[TextId::VolumePopUpHelp]},
        {reload.Picture2, QStringLiteral("Abbrechen"), form().texts()[TextId::ReloadCancelHelp]},
    };
    EXPECT_TRUE(form().texts()[TextId::PlayerWindowHelp].startsWith(QStringLiteral("Leertaste")));
    for (const auto& c : cases) {
        QAccessibleInterface* item = QAccessible::queryAccessibleInterface(c.widget);
        EXPECT_EQ(item->text(QAccessible::Name), c.name);
        EXPECT_EQ(item->text(QAccessible::Description), c.description) << c.name.toStdString();
    }
}

} // namespace
