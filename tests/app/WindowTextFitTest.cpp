// Every window of the program laid out in every shipped language: no label,
// button, frame title, list entry or box entry is narrower or lower than its
// text needs. Windows drawn on a fixed picture keep their size: their text
// lines elide instead (and are not cut at top or bottom).
#include "tests/traymenu/TrayMenuFixture.h"

#include "about/AboutDialog.h"
#include "about/Form3.h"
#include "app/AuxiliaryWindows.h"
#include "app/Splash.h"
#include "directory/ReloadForm.h"
#include "directory/SearchForm.h"
#include "playback/AlarmDialog.h"
#include "playback/PlayerWindow.h"
#include "playback/VolumeForm.h"
#include "settings/LanguageChooser.h"
#include "settings/LanguageFile.h"
#include "settings/LanguageList.h"
#include "settings/OwnEntryDialog.h"
#include "settings/Translation.h"
#include "skin/ElidedLabel.h"
#include "traymenu/EditFavs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QToolButton>

namespace {

QString withoutMnemonic(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    return text.replace(u'\x01', u'&');
}

QString describe(const QWidget* widget, const QString& text)
{
    const QString name = widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                        : widget->objectName();
    return name + QStringLiteral(" \"") + text + u'"';
}

// Collects what of the windows' texts is cut, one line per element.
class TextFit {
public:
    void check(QWidget* window, const QString& what)
    {
        window->show();
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
        const QString where = what + QStringLiteral(": ");
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if (widget->isVisibleTo(window))
                checkWidget(widget, where);
        }
    }
    const QStringList& cuts() const { return cuts_; }

private:
    void need(bool fits, const QString& where, const QWidget* widget, const QString& text, QSize has, QSize needs)
    {
        if (!fits)
            cuts_ << where + describe(widget, text) + QStringLiteral(" has %1x%2, needs %3x%4")
                                                          .arg(has.width()).arg(has.height())
                                                          .arg(needs.width()).arg(needs.height());
    }
    void needSize(const QString& where, const QWidget* widget, const QString& text, QSize has, QSize needs)
    {
        need(has.width() >= needs.width() && has.height() >= needs.height(), where, widget, text, has, needs);
    }

    void checkWidget(QWidget* widget, const QString& where)
    {
        if (auto* line = qobject_cast<ElidedLabel*>(widget))
            checkElided(line, where);
        else if (auto* label = qobject_cast<QLabel*>(widget))
            checkLabel(label, where);
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            checkButton(button, where);
        else if (auto* frame = qobject_cast<QGroupBox*>(widget))
            needSize(where, frame, frame->title(), frame->size(), frame->minimumSizeHint());
        else if (auto* list = qobject_cast<QListWidget*>(widget))
            checkList(list, where);
        else if (auto* box = qobject_cast<QComboBox*>(widget))
            checkBox(box, where);
    }

    void checkElided(ElidedLabel* line, const QString& where)
    {
        if (line->text().isEmpty())
            return;
        const QFontMetrics& fm = line->fontMetrics();
        const QSize needs(fm.horizontalAdvance(line->shownText()), fm.height());
        needSize(where, line, line->text(), line->contentsRect().size(), needs);
    }

    void checkLabel(QLabel* label, const QString& where)
    {
        if (label->text().isEmpty())
            return;
        if (label->wordWrap()) {
            const int height = label->heightForWidth(label->width());
            needSize(where, label, label->text(), label->size(), QSize(label->minimumSizeHint().width(), height));
        } else {
            needSize(where, label, label->text(), label->size(), label->sizeHint());
        }
    }

    void checkButton(QAbstractButton* button, const QString& where)
    {
        const QString text = withoutMnemonic(button->text());
        if (text.isEmpty())
            return;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        if (qobject_cast<QCheckBox*>(button))
            contents = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<QRadioButton*>(button))
            contents = QStyle::SE_RadioButtonContents;
        const QRect area = button->style()->subElementRect(contents, &option, button);
        const QFontMetrics& fm = button->fontMetrics();
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        needSize(where, button, text, area.size(), QSize(fm.horizontalAdvance(text) + icon, fm.height()));
    }

    void checkList(QListWidget* list, const QString& where)
    {
        const int widest = list->sizeHintForColumn(0);
        need(widest <= list->viewport()->width(), where, list, QStringLiteral("entries"), list->viewport()->size(),
             QSize(widest, 0));
    }

    void checkBox(QComboBox* box, const QString& where)
    {
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = box->isEditable();
        const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
        for (int i = 0; i < box->count(); ++i) {
            const int icon = box->itemIcon(i).isNull() ? 0 : box->iconSize().width() + 4;
            const int needs = box->fontMetrics().horizontalAdvance(box->itemText(i)) + icon;
            need(needs <= field.width(), where, box, box->itemText(i), field.size(), QSize(needs, 0));
        }
    }

    QStringList cuts_;
};

class WindowTextFit : public TrayMenuTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        TrayMenuTest::SetUp();
        const QDir shipped(QStringLiteral(TUNELARK_TEST_SOURCE_DIR "/lang"));
        QDir().mkpath(userLanguageFolder());
        for (const QString& name : shipped.entryList({QStringLiteral("*.vekl")}, QDir::Files))
            QFile::copy(shipped.filePath(name), userLanguageFolder() + u'/' + name);
        loadForm();
        language_ = QString::fromLatin1(GetParam());
    }

    // The language's own start-up line for the splash, as the start reads it.
    QString loadingText() const
    {
        const QString line = language_.isEmpty() ? QString()
                                                 : firstLanguageEntry(userLanguageFile(language_), QStringLiteral("0001"));
        return line.isEmpty() ? Splash::builtInLoadingText() : line;
    }
    QString chooserKey() const { return language_.isEmpty() ? kBuiltInLanguageKey : language_; }

    QString language_;
};

// The windows are first shown in the built-in texts and then take the
// language while they are open, the way a user sees them change.
TEST_P(WindowTextFit, EveryWindowShowsItsTextsWhole)
{
    Form2& settings = form().settingsDialog();
    settings.open();
    static_cast<TranslatableWindow&>(form()).applyTexts(form().texts()); // creates the entry dialogs
    Form5& newEntry = *settings.form5();
    Form6& editEntry = *settings.form6();
    Form4 chooser;
    AuxiliaryWindows windows(form(), shell_);
    windows.about().show();
    ASSERT_NE(windows.about().window(), nullptr);
    SearchForm& search = form().directorySearch().form();
    ASSERT_NE(form().reloadform(), nullptr);
    ReloadForm& reload = *form().reloadform();
    PlayerWindow& player = *form().player().window();
    Splash splash(loadingText());
    splash.Timer1->stop();
    form().openAlarmDialog();
    QWidget* const shown[] = {&newEntry, &editEntry, &chooser, windows.about().window(), &search, &reload,
                              &form().editfavs(), &player, form().player().volumeForm(), &splash,
                              form().alarmDialogIfLoaded()};
    for (QWidget* window : shown)
        window->show();
    QCoreApplication::processEvents();

    if (!language_.isEmpty())
        applyLanguage(language_, form().texts(), form());
    chooser.ic1->setCurrentIndex(languageBoxIndex(chooser.ic1, chooserKey()));
    reload.setProgressLine(QString(form().texts()[TextId::LoadingFor]).replace(QStringLiteral("%t"), form().menus.mgenre->caption(7)));
    reload.showAborted(form().texts()[TextId::ReloadAborted]);
    player.setStation(QStringLiteral("Radio Zürich Klassik - die schönsten Werke aus drei Jahrhunderten"));
    player.setSongLine(QStringLiteral("Sigur Ro\u0301s - Ágætis byrjun (Live at the Old Opera House, Remastered)"));
    player.setStatusText(QStringLiteral("bitrate: 128"));
    player.setFormatText(QStringLiteral("mp3"));

    // The note under a player command that names no program.
    settings.Option1[1]->setChecked(true);
    settings.Text3->setText(QStringLiteral("/nonexistent/players/with-a-rather-long-name %1"));

    TextFit fit;
    fit.check(&settings, QStringLiteral("settings"));
    const QSize settingsSize = settings.size(); // room for every page: it keeps its size
    for (int page = 0; page < 5; ++page) {
        settings.List2->setCurrentRow(page);
        fit.check(&settings, QStringLiteral("settings page %1").arg(page));
        EXPECT_EQ(settings.width(), settingsSize.width()) << page;
        EXPECT_EQ(settings.height(), settingsSize.height()) << page;
    }
    const QString names[] = {QStringLiteral("new entry"), QStringLiteral("edit entry"), QStringLiteral("first start"),
                             QStringLiteral("about"), QStringLiteral("search"), QStringLiteral("reload"),
                             QStringLiteral("organiser"), QStringLiteral("player"), QStringLiteral("volume"),
                             QStringLiteral("splash"), QStringLiteral("alarm")};
    for (size_t i = 0; i < std::size(shown); ++i)
        fit.check(shown[i], names[i]);
    EXPECT_TRUE(fit.cuts().isEmpty()) << fit.cuts().join(u'\n').toStdString();

    for (QWidget* window : shown)
        window->hide();
    settings.hide();
    windows.about().unload();
}

// Lines of any length that wrap: a language file's author line and the note
// under a player command that names no program make the dialog taller.
class WrappedTextFit : public TrayMenuTest {};

TEST_F(WrappedTextFit, TheSettingsDialogGrowsForLinesThatWrap)
{
    QDir().mkpath(userLanguageFolder());
    writeFile(userLanguageFolder() + QStringLiteral("/long.vekl"),
              "language:Long\r\nauthor:A long line of translators, each of whom is thanked here by name, "
              "with the towns they live in and the years they gave to the work\r\n");
    loadForm();
    Form2& settings = form().settingsDialog();
    settings.open();
    QCoreApplication::processEvents();
    const int designed = settings.height();
    settings.ic1->setCurrentIndex(languageBoxIndex(settings.ic1, QStringLiteral("long.vekl")));
    settings.Option1[1]->setChecked(true);
    settings.Text3->setText(QStringLiteral("/opt/a/folder/that/goes/on/for/a/while/and/then/some/more/player %1"));

    TextFit fit;
    fit.check(&settings, QStringLiteral("settings page 0"));
    settings.List2->setCurrentRow(1);
    fit.check(&settings, QStringLiteral("settings page 1"));
    EXPECT_TRUE(fit.cuts().isEmpty()) << fit.cuts().join(u'\n').toStdString();
    EXPECT_GT(settings.height(), designed);
    settings.hide();
}

INSTANTIATE_TEST_SUITE_P(ShippedLanguages, WindowTextFit,
                         ::testing::Values("", "deutsch.vekl", "francais.vekl", "espanol.vekl"),
                         [](const ::testing::TestParamInfo<const char*>& c) {
                             const std::string name = c.param;
                             return name.empty() ? std::string("English") : name.substr(0, name.find('.'));
                         });

} // namespace
