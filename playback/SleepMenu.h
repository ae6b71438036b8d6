#pragma once
// The Sleep submenu: "Off", 15, 30, 60 and 90 minutes and "End of this
// song". The choice in force is checked, as a view of the player's state;
// a click sets the sleep timer.

#include <QObject>
#include <array>

#include "core/TranslatableWindow.h"

class MenuModel;
class PlayerState;
class SleepTimer;

class SleepMenu : public QObject, public TranslatableWindow {
    Q_OBJECT
public:
    static constexpr std::array<int, 4> kMinutes{15, 30, 60, 90};
    static constexpr int kOffItem = 0;
    static constexpr int kSongEndItem = int(kMinutes.size()) + 1;

    // Fills items (element 0 and the ones after it) in the built-in texts.
    SleepMenu(MenuModel& items, const PlayerState& state, SleepTimer& timer, QObject* parent = nullptr);

    void applyTexts(const Texts& texts) override;
    // The item showing the state's choice.
    static int itemFor(const PlayerState& state);

private:
    void clicked(int index);
    void showChoice();

    MenuModel& items_;
    const PlayerState& state_;
    SleepTimer& timer_;
};
