#pragma once
// The media keys' way through the station lists: which list the station
// started last came from (a genre, the favorites, the own entries), its
// neighbours there, and the station played last, kept in tunelark.ini so
// that Play after a start of the program plays it again. Stations are
// started through the one click routine, as if their item were clicked.

#include <QString>
#include <functional>
#include <vector>

#include "core/StationSteps.h"

class MenuModel;

class StationWalk : public StationSteps {
public:
    // The click routine of a station item of a list.
    using Click = std::function<void(MenuModel& list, int index)>;
    // The click routine for a station that is in none of the lists.
    using Start = std::function<void(const QString& caption, const QString& address)>;

    // lists: every list a station may come from, searched in this order for
    // the station played last.
    StationWalk(std::vector<MenuModel*> lists, Click click, Start start);

    // Reads the station played last from <userFolder>/tunelark.ini, where
    // every station started from now on is kept.
    void readLastStation(const QString& userFolder);
    // The click routine started item index of list.
    void started(MenuModel& list, int index);
    // The click routine started a station that is in none of the lists.
    void startedAlone(const QString& caption, const QString& address);

    bool hasNeighbours() const override;
    void step(int direction) override;
    bool hasLastStation() const override { return !lastAddress_.isEmpty(); }
    void playLastStation() override;
    // Plays a station by its address: from the first list that holds it (as
    // a click on its item), else alone under caption.
    void playStation(const QString& caption, const QString& address);

    // The items of list that are stations, in their order.
    static std::vector<int> stationItems(const MenuModel& list);

private:
    // Where the station started last is in its list now (it may have moved,
    // or gone: then -1).
    int currentItem() const;
    void run(const std::function<void()>& start);
    void remember(const QString& caption, const QString& address);

    std::vector<MenuModel*> lists_;
    Click click_;
    Start start_;
    QString userFolder_;
    MenuModel* list_ = nullptr; // the list of the station started last
    int index_ = -1;
    QString lastCaption_;
    QString lastAddress_;
    bool starting_ = false; // a step's start is under way (its playlist download)
};
