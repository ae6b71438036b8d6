#pragma once
// The Player submenu's Play, Stop and Record items as a view of the
// player's state: Play and Stop usable while the playlist read last lists
// streams, Play checked while a start is under way or it plays, Record
// checked while it records.

#include <QObject>

class PlayerState;
class QAction;

class PlayerMenuView : public QObject {
    Q_OBJECT
public:
    PlayerMenuView(const PlayerState& state, QAction* play, QAction* stop, QAction* record,
                   QObject* parent = nullptr);

private:
    void showPhase();
    void showRecording();
    void showPlaylist();

    const PlayerState& state_;
    QAction* play_;
    QAction* stop_;
    QAction* record_;
};
