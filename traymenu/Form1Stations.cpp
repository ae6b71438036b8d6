// The click routine of the station submenus, favorites and specials.
#include "traymenu/Form1.h"

#include "core/Constants.h"
#include "core/Globals.h"
#include "core/KeptFiles.h"
#include "core/MenuModel.h"
#include "core/Texts.h"
#include "traymenu/EditFavs.h"
#include "traymenu/FavoritesList.h"
#include "traymenu/HistoryMenus.h"
#include "traymenu/StationLogoView.h"
#include "traymenu/SpecialsList.h"
#include "traymenu/StationWalk.h"

#include <QAction>


namespace {
bool isCommandTag(const QString& tag)
{
    return tag == kReloadTag || tag == kSearchTag;
}

} // namespace

void Form1::subgenroutine(MenuModel& menu, int index)
{
    if (!menu.isValidIndex(index))
        return;
    const QString tag = menu.tag(index);
    beginClick(tag, menu.caption(index));
    if (isCommandTag(tag)) {
        directory_->commandClicked(menu);
    } else {
        clearStationChecks();
        directory_->stationStarted(menu, index);
        stationWalk_->started(menu, index);
        playClickedStation(tag, &menu, index, QString());
    }
}

void Form1::playStationAlone(const QString& caption, const QString& address)
{
    beginClick(address, caption);
    clearStationChecks();
    stationWalk_->startedAlone(caption, address);
    playClickedStation(address, nullptr, -1, caption);
    if (!unloading_)
        setNormalIcon();
}

void Form1::beginClick(const QString& tag, const QString& caption)
{
    setWorkingIcon();
    actualSelection_ = ActualSelection{tag, caption};
    setFormCaption(kLoadingCaption);
}

void Form1::playClickedStation(const QString& address, MenuModel* menu, int index, const QString& caption)
{
    history_->stationStarted(menu ? menu->caption(index) : caption, address);
    if (logoView_)
        logoView_->stationStarted(address);
    player_->playstation(address);
    if (unloading_)
        return; // the end came while the playlist was fetched or a box was open
    if (menu) {
        menu->setChecked(index, true);
        player_->setStation(menu->caption(index));
    } else {
        player_->setStation(caption);
    }
}

void Form1::clearStationChecks()
{
    for (int i = 0; i < kGenreCount; ++i) {
        if (menus.mgenre->isVisible(i))
            menus.subgenre[size_t(i)]->clearChecks();
    }
    menus.subfavs->clearChecks();
    menus.subspecial->clearChecks();
}

void Form1::ladefavs(MenuModel& menu, const QString& path)
{
    if (&menu == menus.subfavs)
        favorites_->load(path);
    else
        ::ladefavs(menu, path);
}

void Form1::ladespecial(const QString& path)
{
    // Captions shortened as those of stations, whoever asked for the
    // reading: a title of any length must not make a screen-wide menu.
    specials_->load(path, todayStamp_, globals().maxchar, &specialsExpired_);
    // An open settings dialog shows the file as it now is, its own edits kept.
    if (form2_ && form2_->isVisible())
        form2_->refreshOwnEntries();
}

void Form1::specialreloaded()
{
    const QString path = dataFile(QStringLiteral("special.dat"));
    if (!path.isEmpty())
        ladespecial(path);
    showSpecialsHead(!path.isEmpty());
    if (const QString kept = takeKeptFilesMessage(); !kept.isEmpty())
        report(kept);
}

void Form1::showSpecialsHead(bool shown)
{
    menus.mgenrespecial->setEnabled(shown);
    menus.mgenrespecial->setVisible(shown);
    menus.specialtrenner->setVisible(shown);
}

void Form1::favoritesClicked(int index)
{
    if (index == 0) {
        // A command item as a favorite would turn the favorites into a genre list.
        if (!actualSelection_.isSet() || isCommandTag(actualSelection_.tag))
            return;
        if (favorites_->holdsAddress(actualSelection_.tag))
            report(texts_[TextId::AlreadyFavorite].arg(actualSelection_.caption));
        else
            menus.subfavs->append(actualSelection_.caption, actualSelection_.tag);
    } else if (index == 1) {
        // The organiser shows favs.dat as it is now, with this run's changes.
        favorites_->showFileNow();
        EditFavs& organizer = editfavs();
        organizer.fill(favoriteEntries(*menus.subfavs));
        organizer.show();
        organizer.raise();
    } else if (index >= kFirstFavorite) {
        subgenroutine(*menus.subfavs, index);
        if (!unloading_)
            setNormalIcon();
    }
}

void Form1::specialsClicked(int index)
{
    subgenroutine(*menus.subspecial, index);
    if (!unloading_)
        setNormalIcon();
}
