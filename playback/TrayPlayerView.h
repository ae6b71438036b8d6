#pragma once
// The tray icon as a view and a remote of the internal player: while a
// station starts or plays, the icon's tooltip names it and its song below
// the caption; the wheel over the icon sets the volume in steps of 5 %, and
// the middle button plays or stops. While the sleep timer runs, a line
// tells how long the station has left.

#include "core/Texts.h"
#include "core/TranslatableWindow.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

class Player;
class PlayerState;
class TrayIcon;

class TrayPlayerView : public QObject, public TranslatableWindow {
    Q_OBJECT
public:
    TrayPlayerView(Player& player, TrayIcon& tray, QObject* parent = nullptr);

    // One wheel notch of the volume: 5 % of full.
    static constexpr int kVolumeStep = 500;

    // The tooltip's lines below the caption: station and song line while a
    // start is under way or it plays, and the sleep timer's line; empty
    // otherwise.
    static QString detailFor(const PlayerState& state, const Texts& texts = Texts(),
                             const QDateTime& now = QDateTime::currentDateTimeUtc(), qint64 minuteMs = 60000);
    // The sleep timer's line at now: whole minutes left, rounded up.
    static QString sleepLine(const PlayerState& state, const Texts& texts, const QDateTime& now, qint64 minuteMs);

    void applyTexts(const Texts& texts) override;
    // The volume after notches of the wheel, within 0 and full.
    static int volumeAfter(int volume, int notches);

private:
    void showState();
    void playOrStop();

    // The next change of the minutes left, while the sleep timer runs.
    void armSleepRefresh();

    Player& player_;
    TrayIcon& tray_;
    Texts texts_;
    QTimer sleepRefresh_;
};
