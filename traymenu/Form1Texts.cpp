// The texts of the main form's menus and windows, as the translation sets
// them; the settings dialog.
#include "traymenu/Form1.h"

#include "core/GenreTable.h"
#include "core/Globals.h"
#include "core/MenuModel.h"
#include "directory/ReloadForm.h"
#include "playback/AlarmDialog.h"
#include "platform/MenuView.h"
#include "settings/LanguageFile.h"
#include "settings/Translation.h"
#include "traymenu/EditFavs.h"
#include "traymenu/FavoritesList.h"

#include <QAction>
#include <QMenu>

namespace {
void setActionText(QAction* action, const QString& text)
{
    action->setText(MenuView::displayText(text));
}
} // namespace

void Form1::applyTexts(const Texts& texts)
{
    texts_ = texts; // the directory client and the reload read theirs from here
    MenuTree& m = menus;
    setActionText(m.genremenu->menuAction(), texts[TextId::Genres]);
    for (int i = 0; i < kSearchGenre; ++i)
        m.mgenre->setCaption(i, texts[TextId::FirstGenre + i]);
    m.mgenre->setCaption(kSearchGenre, texts[TextId::Search]);
    for (int i = 0; i < kGenreCount; ++i) {
        MenuModel& stations = *m.subgenre[size_t(i)];
        stations.setCaption(stations.lastIndex(), texts[i == kSearchGenre ? TextId::NewSearch : TextId::Reload]);
    }
    setActionText(m.mgenreall, texts[TextId::ReloadAll]);
    setActionText(m.mgenrefavs, texts[TextId::Favorites]);
    m.subfavs->setCaption(0, texts[TextId::AddActualSelection]);
    m.subfavs->setCaption(1, texts[TextId::OrganizeFavorites]);
    setActionText(m.mnubitrate, texts[TextId::Bandwidth]);
    for (int i = 0; i < kBandwidthCount; ++i)
        m.subbit->setCaption(i, texts[TextId::FirstBandwidth + i]);
    setActionText(m.mnusetup, texts[TextId::Settings]);
    setActionText(m.mnuabout, texts[TextId::About]);
    setActionText(m.mnuquit, texts[TextId::Quit]);
    setActionText(m.mgenrespecial, texts[TextId::Own]);
    setActionText(m.mnuplayer->menuAction(), texts[TextId::Player]);
    setActionText(m.subplayerplay, texts[TextId::Play]);
    setActionText(m.subplayerstop, texts[TextId::Stop]);
    setActionText(m.mnurecordstream, texts[TextId::Record]);
    setActionText(m.mnuplayerwindow, texts[TextId::OpenWindow]);
    setActionText(m.subplayerstream, texts[TextId::SelectStream]);
    setActionText(m.mnuplayervolume, texts[TextId::Volume]);
    setActionText(m.mnurecent, texts[TextId::RecentlyPlayed]);
    setActionText(m.mnusongs, texts[TextId::SongHistory]);
    setActionText(m.mnusleep, texts[TextId::Sleep]);
    setActionText(m.mnualarm, texts[TextId::AlarmMenu]);
    translatableWindows_.applyTexts(texts);
}

ReloadForm* Form1::reloadform()
{
    if (!reloadform_) {
        reloadform_ = std::make_unique<ReloadForm>(*genreReload_);
        translatableWindows_.addTranslated(*reloadform_, texts_);
    }
    return reloadform_.get();
}

EditFavs& Form1::editfavs()
{
    if (!editfavs_) {
        editfavs_ = new EditFavs;
        connect(editfavs_, &EditFavs::accepted, this,
                [this](const std::vector<Station>& removed) { favorites_->remove(removed); });
        connect(editfavs_, &EditFavs::exportRequested, this,
                [this](const QString& path, const std::vector<Station>& rows) { exportFavoritesTo(path, rows); });
        connect(editfavs_, &EditFavs::importRequested, this,
                [this](const QString& path) { importFavoritesFrom(path); });
        translatableWindows_.addTranslated(*editfavs_, texts_);
    }
    return *editfavs_;
}

void Form1::openAlarmDialog()
{
    if (!alarmDialog_) {
        alarmDialog_ = std::make_unique<AlarmDialog>();
        connect(alarmDialog_.get(), &AlarmDialog::accepted, this,
                [this](const AlarmSetting& setting) { player_->setAlarm(setting); });
        translatableWindows_.addTranslated(*alarmDialog_, texts_);
    }
    alarmDialog_->open(player_->alarm().setting(), favoriteEntries(*menus.subfavs));
}

void Form1::reloadAll()
{
    reloadform(); // the run's progress window and its Cancel
    genreReload_->startReloadAll();
}

Form2& Form1::settingsDialog()
{
    if (!form2_) {
        form2_ = std::make_unique<Form2>(*this, menus);
        // Loaded on first use, it takes the texts the start gave everything
        // else; one built again after its close command shows the built-in ones.
        if (!settingsLoadedBefore_)
            form2_->applyTexts(texts_);
        settingsLoadedBefore_ = true;
        translatableWindows_.add(form2_.get());
        // The close command destroys the window; "Settings" builds a new one.
        connect(form2_.get(), &Form2::closedBySystem, this, [this] {
            if (form2_)
                dropSettingsDialogLater();
        });
    }
    return *form2_;
}

void Form1::runLanguageStep()
{
    const QString& language = globals().language;
    if (isLanguageConfigured(language)) {
        applyLanguage(language, texts_, *this);
        return;
    }
    if (form2_) {
        form2_->Label2->clear();
        form2_->fillGenreList();
    }
}

void Form1::dropSettingsDialogLater()
{
    translatableWindows_.remove(form2_.get());
    form2_.release()->deleteLater();
}
