#include "playback/TrayPlayerView.h"

#include "core/PlayerState.h"
#include "platform/TrayIcon.h"
#include "playback/Player.h"

#include <QStringList>
#include <algorithm>

TrayPlayerView::TrayPlayerView(Player& player, TrayIcon& tray, QObject* parent)
    : QObject(parent), player_(player), tray_(tray)
{
    connect(&player_.state(), &PlayerState::changed, this, &TrayPlayerView::showState);
    connect(&tray_, &TrayIcon::wheelTurned, this, [this](int notches) {
        player_.setVolume(volumeAfter(player_.state().volume(), notches));
    });
    connect(&tray_, &TrayIcon::middleClicked, this, &TrayPlayerView::playOrStop);
    showState();
}

QString TrayPlayerView::detailFor(const PlayerState& state)
{
    if (!state.isActive())
        return {};
    QStringList lines;
    for (const QString& line : {state.station(), state.songLine()}) {
        const QString simplified = line.simplified(); // a title's own line breaks make no lines
        if (!simplified.isEmpty())
            lines << simplified;
    }
    return lines.join(u'\n');
}

int TrayPlayerView::volumeAfter(int volume, int notches)
{
    const qint64 wanted = qint64(volume) + qint64(notches) * kVolumeStep;
    return int(std::clamp<qint64>(wanted, 0, PlayerState::kFullVolume));
}

void TrayPlayerView::showState()
{
    tray_.setDetail(detailFor(player_.state()));
}

void TrayPlayerView::playOrStop()
{
    // As the player window's buttons: Stop while active, else Play.
    if (player_.state().isActive())
        player_.stopplayer();
    else
        player_.startplayer(0);
}
