#pragma once
// The arrow images of the settings dialog's numeric fields: while one is
// held, its field steps by one every 200 ms until a bound is reached. The
// wait is a timer, so every other event goes on meanwhile.

#include <QString>
#include <functional>

// Waits between the steps; tests hand in one they fire themselves.
class StepTimer {
public:
    virtual ~StepTimer() = default;
    // Calls tick once, after ms milliseconds, unless stop() comes first.
    virtual void start(int ms, std::function<void()> tick) = 0;
    virtual void stop() = 0;
};

// The bounds of one arrow: no step when the value equals stopAt; the
// repeat ends after a step that leaves the value beyond passedBound
// (above it for +1, below it for -1).
struct ArrowRule {
    int step;
    int stopAt;
    int passedBound;
    bool passed(int value) const { return step > 0 ? value > passedBound : value < passedBound; }
};

inline constexpr int kArrowInterval = 200; // ms between steps
inline constexpr ArrowRule kMaxentryUp{+1, 100, 99};
inline constexpr ArrowRule kMaxentryDown{-1, 20, 21};
inline constexpr ArrowRule kMaxcharUp{+1, 100, 99};
inline constexpr ArrowRule kMaxcharDown{-1, 40, 40};

class ArrowRepeat {
public:
    // read and write give the field's text; a field that is not numeric is
    // left alone.
    ArrowRepeat(StepTimer& timer, ArrowRule rule, std::function<QString()> read,
                std::function<void(const QString&)> write);

    // The image pressed: one step at once, then one every kArrowInterval ms
    // while it is held.
    void press();
    // The image released: no further step.
    void release();
    bool isHeld() const { return held_; }

private:
    void stepOnce();

    StepTimer& timer_;
    ArrowRule rule_;
    std::function<QString()> read_;
    std::function<void(const QString&)> write_;
    bool held_ = false; // stepHeld
};
