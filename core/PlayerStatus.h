#pragma once
// What the desktop's media controls and notifications see of the player:
// playing or stopped, the station and its current title, the volume, and
// the commands they may give. The player keeps the state; everything here is
// read and called on the user-interface thread, and changed is emitted there
// (a player thread hands its news over with postToUi first).

#include <QObject>
#include <QString>

class PlayerStatus : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool isPlaying() const = 0;
    // The station playing, or played last; empty before the first.
    virtual QString stationName() const = 0;
    // The title as the stream sends it ("Artist - Title" as a rule); empty when none.
    virtual QString title() const = 0;
    // The loudest volume, as the volume pop-up has it.
    static constexpr int kFullVolume = 10000;
    // 0 to kFullVolume.
    virtual int volume() const = 0;
    virtual void setVolume(int volume) = 0;
    // True when play() has a station to start (again).
    virtual bool canPlay() const = 0;
    virtual void play() = 0;
    virtual void stop() = 0;
    // The station playing came from a list that holds others: next() and
    // previous() play its neighbours, round from the end to the start.
    virtual bool canStep() const = 0;
    virtual void next() = 0;
    virtual void previous() = 0;
    // Shows the player window.
    virtual void raise() = 0;
    // The station's logo as a file URL; empty when it has none.
    virtual QString artUrl() const = 0;
    // The player window is on the screen: it shows the title itself.
    virtual bool isPlayerWindowVisible() const = 0;

signals:
    // Any of the values above changed.
    void changed();
};
