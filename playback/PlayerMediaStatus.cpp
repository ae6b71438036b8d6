#include "playback/PlayerMediaStatus.h"

#include "core/Globals.h"
#include "playback/Player.h"
#include "playback/PlayerWindow.h"
#include "playback/Playlist.h"
#include "playback/StreamPlayer.h"

#include <QEvent>
#include <QLabel>

namespace {
// The song line's own messages are no titles.
const QString kNotPlaying = QStringLiteral("not playing");
} // namespace

PlayerMediaStatus::PlayerMediaStatus(Player& player, QObject* parent) : PlayerStatus(parent), player_(player)
{
    watchWindow();
    connect(&player_, &Player::windowLoaded, this, &PlayerMediaStatus::watchWindow);
    connect(&player_, &Player::playStateChanged, this, &PlayerStatus::changed);
    connect(&player_, &Player::volumeChanged, this, &PlayerStatus::changed);
}

void PlayerMediaStatus::watchWindow()
{
    if (PlayerWindow* window = player_.loadedWindow()) {
        connect(window, &PlayerWindow::shownPlayChanged, this, &PlayerStatus::changed, Qt::UniqueConnection);
        window->installEventFilter(this);
    }
}

bool PlayerMediaStatus::isPlaying() const
{
    // A start under way counts: the desktop shows what was asked for.
    return player_.playState() != PlayState::Stopped;
}

QString PlayerMediaStatus::stationName() const
{
    return player_.station();
}

QString PlayerMediaStatus::title() const
{
    const PlayerWindow* window = player_.loadedWindow();
    if (!window || !isPlaying())
        return {};
    const QString song = window->lblSong->text();
    return song == kNotPlaying ? QString() : song;
}

int PlayerMediaStatus::volume() const
{
    return globals().volume;
}

void PlayerMediaStatus::setVolume(int volume)
{
    player_.setVolume(volume);
}

bool PlayerMediaStatus::canPlay() const
{
    return !streams().isEmpty();
}

void PlayerMediaStatus::play()
{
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

bool PlayerMediaStatus::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
        emit changed();
    return PlayerStatus::eventFilter(watched, event);
}
