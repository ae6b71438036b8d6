#include "playback/SleepTimer.h"

#include "core/PlayerState.h"
#include "core/SiteConfig.h"

#include <algorithm>

SleepTimer::SleepTimer(PlayerState& state, std::function<void()> stop, QObject* parent)
    : QObject(parent), state_(state), stop_(std::move(stop)), fade_(state)
{
    fadeStart_.setSingleShot(true);
    fadeStart_.setTimerType(Qt::PreciseTimer);
    connect(&fadeStart_, &QTimer::timeout, this, &SleepTimer::beginFade);
    connect(&state_, &PlayerState::songChanged, this, &SleepTimer::followSong);
}

int SleepTimer::minuteMs()
{
    return siteConfig().minuteMs;
}

void SleepTimer::stopIn(int minutes)
{
    cancel();
    const qint64 lengthMs = qint64(minutes) * minuteMs();
    state_.setSleepDeadline(minutes, QDateTime::currentDateTimeUtc().addMSecs(lengthMs));
    fadeStart_.start(int(std::clamp<qint64>(lengthMs - fadeMs(), 0, INT_MAX)));
}

void SleepTimer::stopAtSongEnd()
{
    cancel();
    songAtStart_ = state_.title();
    state_.setSleepAtSongEnd();
}

void SleepTimer::cancel()
{
    fadeStart_.stop();
    fade_.cancel();
    state_.setSleepOff();
    state_.setFade(PlayerState::kFullFade);
}

void SleepTimer::beginFade()
{
    const qint64 left = QDateTime::currentDateTimeUtc().msecsTo(state_.sleepDeadline());
    fade_.run(state_.fade(), 0, int(std::clamp<qint64>(left, 0, fadeMs())), [this] { expire(); });
}

void SleepTimer::expire()
{
    stop_();
    cancel(); // the volume back, also when stop did not end the timer itself
}

void SleepTimer::followSong()
{
    if (state_.sleep() != PlayerState::Sleep::AtSongEnd)
        return;
    const QString title = state_.title();
    if (title.isEmpty() || title == songAtStart_)
        return;
    expire();
}
