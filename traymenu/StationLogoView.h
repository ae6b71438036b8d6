#pragma once
// The station logos in the menus and the player: each station list shows the
// kept logos beside its stations when its menu opens and a new one as soon
// as it arrives, and the player shows the logo of the station started last,
// also one that arrives while it plays.

#include <QObject>
#include <QString>
#include <vector>

class MenuModel;
class Player;
class QMenu;
class StationLogos;

class StationLogoView : public QObject {
    Q_OBJECT
public:
    struct List {
        MenuModel* model;
        QMenu* menu; // where it is shown
    };
    StationLogoView(std::vector<List> lists, StationLogos& logos, Player& player, QObject* parent = nullptr);

    // The click routine started the station at address.
    void stationStarted(const QString& address);
    // The list's items show the logos kept for their addresses.
    void showLogos(MenuModel& list) const;

private:
    void logoReady(const QString& address, const QString& path);

    std::vector<List> lists_;
    StationLogos& logos_;
    Player& player_;
    QString playing_; // the address started last
};
