#pragma once
// Moves the player's fade (PlayerState::fade) from one level to another in
// even steps over a time, then tells it is done. Its timer runs only while a
// fade does.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

class PlayerState;

class VolumeFade : public QObject {
    Q_OBJECT
public:
    static constexpr int kSteps = 30;

    explicit VolumeFade(PlayerState& state, QObject* parent = nullptr);

    // From level from (set at once) to level to over durationMs; done runs
    // after the last step.
    void run(int from, int to, int durationMs, std::function<void()> done);
    // Stops where it is; done does not run.
    void cancel();
    bool isRunning() const { return timer_.isActive(); }

private:
    void step();
    void armNextStep();

    PlayerState& state_;
    QTimer timer_;
    int from_ = 0;
    int to_ = 0;
    int step_ = 0;
    int durationMs_ = 0;
    QElapsedTimer clock_; // since the start: step i comes at i / kSteps of the time, never before
    std::function<void()> done_;
};
