#include "playback/VolumeFade.h"

#include "core/PlayerState.h"

#include <algorithm>

VolumeFade::VolumeFade(PlayerState& state, QObject* parent) : QObject(parent), state_(state)
{
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &VolumeFade::step);
}

void VolumeFade::run(int from, int to, int durationMs, std::function<void()> done)
{
    from_ = from;
    to_ = to;
    step_ = 0;
    done_ = std::move(done);
    durationMs_ = std::max(durationMs, 0);
    state_.setFade(from);
    clock_.start();
    armNextStep();
}

void VolumeFade::armNextStep()
{
    const qint64 due = qint64(durationMs_) * (step_ + 1) / kSteps;
    timer_.start(int(std::max<qint64>(due - clock_.elapsed(), 0)));
}

void VolumeFade::cancel()
{
    timer_.stop();
    done_ = nullptr;
}

void VolumeFade::step()
{
    ++step_;
    state_.setFade(from_ + (to_ - from_) * step_ / kSteps);
    if (step_ < kSteps) {
        armNextStep();
        return;
    }
    if (auto done = std::exchange(done_, nullptr))
        done();
}
