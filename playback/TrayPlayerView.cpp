#include "playback/TrayPlayerView.h"

#include "core/PlayerState.h"
#include "core/Texts.h"
#include "platform/TrayIcon.h"
#include "playback/Player.h"
#include "playback/SleepTimer.h"

#include <QStringList>
#include <algorithm>
#include <limits>

TrayPlayerView::TrayPlayerView(Player& player, TrayIcon& tray, QObject* parent)
    : QObject(parent), player_(player), tray_(tray)
{
    connect(&player_.state(), &PlayerState::changed, this, &TrayPlayerView::showState);
    connect(&tray_, &TrayIcon::wheelTurned, this, [this](int notches) {
        player_.setVolume(volumeAfter(player_.state().volume(), notches));
    });
    connect(&tray_, &TrayIcon::middleClicked, this, &TrayPlayerView::playOrStop);
    sleepRefresh_.setSingleShot(true);
    connect(&sleepRefresh_, &QTimer::timeout, this, &TrayPlayerView::showState);
    showState();
}

QString TrayPlayerView::detailFor(const PlayerState& state, const Texts& texts, const QDateTime& now, qint64 minuteMs)
{
    if (!state.isActive())
        return {};
    QStringList lines;
    for (const QString& line : {state.station(), state.songLine(), sleepLine(state, texts, now, minuteMs)}) {
        const QString simplified = line.simplified(); // a title's own line breaks make no lines
        if (!simplified.isEmpty())
            lines << simplified;
    }
    return lines.join(u'\n');
}

QString TrayPlayerView::sleepLine(const PlayerState& state, const Texts& texts, const QDateTime& now, qint64 minuteMs)
{
    switch (state.sleep()) {
    case PlayerState::Sleep::AtSongEnd:
        return texts[TextId::SleepLeftSongEnd];
    case PlayerState::Sleep::AtDeadline: {
        const qint64 leftMs = std::max<qint64>(now.msecsTo(state.sleepDeadline()), 0);
        const qint64 minutes = (leftMs + minuteMs - 1) / std::max<qint64>(minuteMs, 1);
        return QString(texts[TextId::SleepLeft]).replace(QStringLiteral("%n"), QString::number(minutes));
    }
    case PlayerState::Sleep::Off:
        break;
    }
    return {};
}

int TrayPlayerView::volumeAfter(int volume, int notches)
{
    const qint64 wanted = qint64(volume) + qint64(notches) * kVolumeStep;
    return int(std::clamp<qint64>(wanted, 0, PlayerState::kFullVolume));
}

void TrayPlayerView::showState()
{
    tray_.setDetail(detailFor(player_.state(), texts_, QDateTime::currentDateTimeUtc(), SleepTimer::minuteMs()));
    armSleepRefresh();
}

void TrayPlayerView::applyTexts(const Texts& texts)
{
    texts_ = texts;
    showState();
}

void TrayPlayerView::armSleepRefresh()
{
    const PlayerState& state = player_.state();
    if (state.sleep() != PlayerState::Sleep::AtDeadline || !state.isActive()) {
        sleepRefresh_.stop();
        return;
    }
    // Woken only when the minutes left change, not on a polling beat.
    const qint64 minuteMs = std::max<qint64>(SleepTimer::minuteMs(), 1);
    const qint64 leftMs = QDateTime::currentDateTimeUtc().msecsTo(state.sleepDeadline());
    if (leftMs <= 0) {
        sleepRefresh_.stop();
        return;
    }
    const qint64 untilChange = leftMs % minuteMs == 0 ? minuteMs : leftMs % minuteMs;
    sleepRefresh_.start(int(std::min<qint64>(untilChange + 1, std::numeric_limits<int>::max())));
}

void TrayPlayerView::playOrStop()
{
    // As the player window's buttons: Stop while active, else Play.
    if (player_.state().isActive())
        player_.stopplayer();
    else
        player_.startplayer(0);
}
