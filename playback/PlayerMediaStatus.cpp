#include "playback/PlayerMediaStatus.h"

#include "core/StationSteps.h"

#include "playback/Player.h"
#include "playback/PlayerWindow.h"

#include <QEvent>
#include <QUrl>

PlayerMediaStatus::PlayerMediaStatus(Player& player, StationSteps& steps, QObject* parent)
    : PlayerStatus(parent), player_(player), steps_(steps)
{
    connect(&player_.state(), &PlayerState::changed, this, &PlayerStatus::changed);
    watchWindow();
    connect(&player_, &Player::windowLoaded, this, &PlayerMediaStatus::watchWindow);
}

void PlayerMediaStatus::watchWindow()
{
    if (PlayerWindow* window = player_.loadedWindow())
        window->installEventFilter(this); // its showing; installed once
}

bool PlayerMediaStatus::isPlaying() const
{
    // A start under way counts: the desktop shows what was asked for.
    return player_.state().isActive();
}

QString PlayerMediaStatus::stationName() const
{
    return player_.state().station();
}

QString PlayerMediaStatus::title() const
{
    return isPlaying() ? player_.state().title() : QString();
}

int PlayerMediaStatus::volume() const
{
    return player_.state().volume();
}

void PlayerMediaStatus::setVolume(int volume)
{
    player_.setVolume(volume);
}

bool PlayerMediaStatus::canPlay() const
{
    return !player_.state().streams().isEmpty() || steps_.hasLastStation();
}

void PlayerMediaStatus::play()
{
    // Before the first station of this run the one played last comes back
    // whole: its caption and a fresh playlist.
    if (player_.state().station().isEmpty() && steps_.hasLastStation())
        steps_.playLastStation();
    else
        player_.startplayer(0);
}

void PlayerMediaStatus::stop()
{
    player_.stopplayer();
}

bool PlayerMediaStatus::isPlayerWindowVisible() const
{
    const PlayerWindow* window = player_.loadedWindow();
    return window && window->isVisible();
}

bool PlayerMediaStatus::canStep() const
{
    return isPlaying() && steps_.hasNeighbours();
}

void PlayerMediaStatus::next()
{
    steps_.step(+1);
}

void PlayerMediaStatus::previous()
{
    steps_.step(-1);
}

void PlayerMediaStatus::raise()
{
    player_.showWindow();
}

QString PlayerMediaStatus::artUrl() const
{
    const QString logo = player_.state().logo();
    return logo.isEmpty() ? QString() : QUrl::fromLocalFile(logo).toString();
}

bool PlayerMediaStatus::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
        emit changed();
    return PlayerStatus::eventFilter(watched, event);
}
