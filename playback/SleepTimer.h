#pragma once
// The sleep timer: playback stops some minutes from now, the volume fading
// out over the last half minute, or at the next title change; afterwards the
// volume is what it was. The user's Stop and the shutdown end it. One timer
// is armed for the next event (the fade's start); nothing ticks meanwhile.
// Its state (which choice, the deadline) is in the player's state.

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

#include "playback/VolumeFade.h"

class PlayerState;

class SleepTimer : public QObject {
    Q_OBJECT
public:
    // stop stops playback the way the user's Stop does.
    SleepTimer(PlayerState& state, std::function<void()> stop, QObject* parent = nullptr);

    void stopIn(int minutes);
    void stopAtSongEnd();
    // Off, the volume as it was.
    void cancel();

    // How long a minute and the fade are (site.cfg minute_ms).
    static int minuteMs();
    static int fadeMs() { return minuteMs() / 2; }

private:
    void beginFade();
    void expire();
    void followSong();

    PlayerState& state_;
    std::function<void()> stop_;
    QTimer fadeStart_;
    VolumeFade fade_;
    QString songAtStart_; // the title playing when "End of this song" was chosen
};
