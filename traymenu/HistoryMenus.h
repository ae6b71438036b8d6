#pragma once
// "Recently played" in the Favorites submenu and "Song history" in the
// Player menu: views of the stations started last (data/history.dat) and of
// the titles heard last (data/songs.dat), both kept across runs. A click on
// a recent station plays it again; a click on a song puts its
// "Artist - Title" on the clipboard.

#include <QObject>
#include <QString>
#include <functional>

#include "core/RecentStations.h"
#include "core/SongHistory.h"

class MenuModel;
class PlayerState;
class QAction;

class HistoryMenus : public QObject {
    Q_OBJECT
public:
    // The click routine for a station played again from the list.
    using Play = std::function<void(const QString& caption, const QString& address)>;

    // recent and songs are the two submenus' models, shown by the actions
    // recentHead and songsHead; titles come from state.
    HistoryMenus(MenuModel& recent, QAction* recentHead, MenuModel& songs, QAction* songsHead, const PlayerState& state,
                 Play play, QObject* parent = nullptr);

    // Reads both lists from dataFolder, where they are kept from now on.
    void load(const QString& dataFolder);
    // The click routine started a station.
    void stationStarted(const QString& caption, const QString& address);

    const RecentStations& recentStations() const { return recent_; }
    const SongHistory& songHistory() const { return songs_; }

    // A song's line in the menu: its time, its title and its station.
    static QString songCaption(const PlayedSong& song);

private:
    void titleChanged();
    void showRecent();
    void showSongs();
    void recentClicked(int index);
    void songClicked(int index);

    MenuModel& recentMenu_;
    QAction* recentHead_;
    MenuModel& songsMenu_;
    QAction* songsHead_;
    const PlayerState& state_;
    Play play_;
    RecentStations recent_;
    SongHistory songs_;
};
