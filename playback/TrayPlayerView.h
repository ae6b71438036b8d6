#pragma once
// The tray icon as a view and a remote of the internal player: while a
// station starts or plays, the icon's tooltip names it and its song below
// the caption; the wheel over the icon sets the volume in steps of 5 %, and
// the middle button plays or stops.

#include <QObject>
#include <QString>

class Player;
class PlayerState;
class TrayIcon;

class TrayPlayerView : public QObject {
    Q_OBJECT
public:
    TrayPlayerView(Player& player, TrayIcon& tray, QObject* parent = nullptr);

    // One wheel notch of the volume: 5 % of full.
    static constexpr int kVolumeStep = 500;

    // The tooltip's lines below the caption: station and song line while a
    // start is under way or it plays; empty otherwise.
    static QString detailFor(const PlayerState& state);
    // The volume after notches of the wheel, within 0 and full.
    static int volumeAfter(int volume, int notches);

private:
    void showState();
    void playOrStop();

    Player& player_;
    TrayIcon& tray_;
};
