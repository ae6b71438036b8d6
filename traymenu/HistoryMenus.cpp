#include "traymenu/HistoryMenus.h"

#include "core/MenuModel.h"
#include "core/PlayerState.h"

#include <QAction>
#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QLocale>

namespace {
// Fills model with one item per caption (tags alongside); element 0, which
// always exists, is hidden when there are none.
void fill(MenuModel& model, QAction* head, const QStringList& captions, const QStringList& tags)
{
    model.clearToFirst();
    model.setCaption(0, captions.value(0));
    model.setTag(0, tags.value(0));
    model.setVisible(0, !captions.isEmpty());
    for (qsizetype i = 1; i < captions.size(); ++i)
        model.append(captions[i], tags.value(i));
    head->setEnabled(!captions.isEmpty());
}
} // namespace

HistoryMenus::HistoryMenus(MenuModel& recent, QAction* recentHead, MenuModel& songs, QAction* songsHead,
                           const PlayerState& state, Play play, QObject* parent)
    : QObject(parent), recentMenu_(recent), recentHead_(recentHead), songsMenu_(songs), songsHead_(songsHead),
      state_(state), play_(std::move(play))
{
    connect(&state_, &PlayerState::songChanged, this, &HistoryMenus::titleChanged);
    connect(&recentMenu_, &MenuModel::clicked, this, &HistoryMenus::recentClicked);
    connect(&songsMenu_, &MenuModel::clicked, this, &HistoryMenus::songClicked);
    showRecent();
    showSongs();
}

void HistoryMenus::load(const QString& dataFolder)
{
    recent_.load(dataFolder + QStringLiteral("/history.dat"));
    songs_.load(dataFolder + QStringLiteral("/songs.dat"));
    showRecent();
    showSongs();
}

void HistoryMenus::stationStarted(const QString& caption, const QString& address)
{
    recent_.add(Station{caption, caption, address});
    showRecent();
}

QString HistoryMenus::songCaption(const PlayedSong& song)
{
    const QString time = QLocale::system().toString(song.time, QLocale::ShortFormat);
    return song.station.isEmpty() ? time + QStringLiteral("  ") + song.title
                                  : time + QStringLiteral("  ") + song.title + QStringLiteral("  (") + song.station + u')';
}

void HistoryMenus::titleChanged()
{
    if (state_.title().isEmpty())
        return;
    songs_.add(PlayedSong{QDateTime::currentDateTime(), state_.station(), state_.title()});
    showSongs();
}

void HistoryMenus::showRecent()
{
    QStringList captions;
    QStringList tags;
    for (const Station& station : recent_.stations()) {
        captions.append(station.caption);
        tags.append(station.address);
    }
    fill(recentMenu_, recentHead_, captions, tags);
}

void HistoryMenus::showSongs()
{
    QStringList captions;
    for (const PlayedSong& song : songs_.songs())
        captions.append(songCaption(song));
    fill(songsMenu_, songsHead_, captions, {});
}

void HistoryMenus::recentClicked(int index)
{
    if (index < 0 || size_t(index) >= recent_.stations().size())
        return;
    const Station station = recent_.stations()[size_t(index)]; // the list changes with the start
    play_(station.caption, station.address);
}

void HistoryMenus::songClicked(int index)
{
    if (index < 0 || size_t(index) >= songs_.songs().size())
        return;
    QGuiApplication::clipboard()->setText(songs_.songs()[size_t(index)].title);
}
