#pragma once
// The alarm: at its time of day, while the program runs, a favorite plays
// in the internal player, the volume fading in from silence over half a
// minute once the stream plays. One timer is armed for the next time; a
// time that passed while the program was not running does nothing.

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <functional>

#include "playback/AlarmSetting.h"
#include "playback/VolumeFade.h"

class PlayerState;

class AlarmClock : public QObject {
    Q_OBJECT
public:
    // play starts the favorite (title, playlist address) in the internal player.
    using Play = std::function<void(const QString& title, const QString& address)>;
    AlarmClock(PlayerState& state, Play play, QObject* parent = nullptr);

    const AlarmSetting& setting() const { return setting_; }
    // The alarm from now on; armed for the next time of day when it is on.
    void set(const AlarmSetting& setting);
    // When it rings next (local time); invalid when it is off.
    QDateTime next() const { return next_; }

    // The first time of day after now.
    static QDateTime nextAfter(const QTime& time, const QDateTime& now);

private:
    void arm();
    void ring();
    void followPhase();
    void endFade();

    PlayerState& state_;
    Play play_;
    AlarmSetting setting_;
    QDateTime next_;
    QTimer timer_;
    VolumeFade fade_;
    bool waitingToPlay_ = false; // silent until the favorite plays
};
