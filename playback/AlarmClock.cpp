#include "playback/AlarmClock.h"

#include "core/PlayerState.h"
#include "playback/SleepTimer.h"

#include <algorithm>

AlarmClock::AlarmClock(PlayerState& state, Play play, QObject* parent)
    : QObject(parent), state_(state), play_(std::move(play)), fade_(state)
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &AlarmClock::ring);
    connect(&state_, &PlayerState::phaseChanged, this, &AlarmClock::followPhase);
}

QDateTime AlarmClock::nextAfter(const QTime& time, const QDateTime& now)
{
    QDateTime next(now.date(), time);
    if (next <= now)
        next = QDateTime(now.date().addDays(1), time);
    return next;
}

void AlarmClock::set(const AlarmSetting& setting)
{
    setting_ = setting;
    next_ = setting_.isArmed() ? nextAfter(setting_.time, QDateTime::currentDateTime()) : QDateTime();
    arm();
}

void AlarmClock::arm()
{
    timer_.stop();
    if (!next_.isValid())
        return;
    // A test's short minute shortens the wait in proportion.
    const qint64 realMs = std::max<qint64>(QDateTime::currentDateTime().msecsTo(next_), 0);
    const qint64 waitMs = realMs * SleepTimer::minuteMs() / 60000;
    timer_.start(int(std::min<qint64>(waitMs, INT_MAX)));
}

void AlarmClock::ring()
{
    next_ = nextAfter(setting_.time, next_); // tomorrow's, counted from today's
    arm();
    // Silent before the stream can start, so that none of it is loud.
    fade_.cancel();
    state_.setFade(0);
    waitingToPlay_ = true;
    play_(setting_.title, setting_.address);
    const PlayerState::Phase phase = state_.phase();
    if (phase != PlayerState::Phase::Connecting && phase != PlayerState::Phase::Buffering)
        endFade(); // nothing started
}

void AlarmClock::followPhase()
{
    switch (state_.phase()) {
    case PlayerState::Phase::Playing:
        if (waitingToPlay_) {
            waitingToPlay_ = false;
            fade_.run(0, PlayerState::kFullFade, SleepTimer::fadeMs(), [] {});
        }
        break;
    case PlayerState::Phase::Stopped:
    case PlayerState::Phase::Failed:
        if (waitingToPlay_ || fade_.isRunning())
            endFade();
        break;
    case PlayerState::Phase::Connecting:
    case PlayerState::Phase::Buffering:
        break;
    }
}

void AlarmClock::endFade()
{
    waitingToPlay_ = false;
    fade_.cancel();
    state_.setFade(PlayerState::kFullFade);
}
