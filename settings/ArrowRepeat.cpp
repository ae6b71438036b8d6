#include "settings/ArrowRepeat.h"

#include "core/Globals.h"

ArrowRepeat::ArrowRepeat(StepTimer& timer, ArrowRule rule, std::function<QString()> read,
                         std::function<void(const QString&)> write)
    : timer_(timer), rule_(rule), read_(std::move(read)), write_(std::move(write))
{
}

void ArrowRepeat::press()
{
    held_ = true;
    timer_.stop();
    stepOnce();
}

void ArrowRepeat::release()
{
    held_ = false;
    timer_.stop();
}

void ArrowRepeat::stepOnce()
{
    int value = 0;
    if (!readInteger(read_(), &value) || value == rule_.stopAt)
        return;
    value += rule_.step;
    write_(QString::number(value));
    if (rule_.passed(value))
        return;
    timer_.start(kArrowInterval, [this] {
        if (held_)
            stepOnce();
    });
}
