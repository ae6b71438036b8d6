#pragma once
// The internal player as the desktop's media controls and title
// notifications see it (core/PlayerStatus): a view of the player's state,
// commands given to the player, and the steps through the station lists
// given to the lists' owner.

#include "core/PlayerStatus.h"

class Player;
class StationSteps;

class PlayerMediaStatus : public PlayerStatus {
    Q_OBJECT
public:
    PlayerMediaStatus(Player& player, StationSteps& steps, QObject* parent = nullptr);

    bool isPlaying() const override;
    QString stationName() const override;
    QString title() const override;
    int volume() const override;
    void setVolume(int volume) override;
    bool canPlay() const override;
    void play() override;
    void stop() override;
    bool isPlayerWindowVisible() const override;
    bool canStep() const override;
    void next() override;
    void previous() override;
    void raise() override;
    QString artUrl() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The player window once it is loaded: its shown texts and its showing.
    void watchWindow();

    Player& player_;
    StationSteps& steps_;
};
