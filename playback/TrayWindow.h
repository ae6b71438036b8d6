#pragma once
// The small skinned window shown in place of the tray icon when the desktop
// has no tray: a menu button that opens the whole tray menu (the right
// button anywhere on the window does too), the station and the song, play,
// stop and the volume. A view of the player's state (observe); its buttons
// only ask, through the signals.

#include <QWidget>

class PlayerState;
class QLabel;
class QSlider;
class ElidedLabel;

class TrayWindow : public QWidget {
    Q_OBJECT
public:
    explicit TrayWindow(QWidget* parent = nullptr);

    // Shows state and follows its changes from now on.
    void observe(const PlayerState& state);

    // The elements, for the tests.
    QLabel* menuButton = nullptr;
    QLabel* playButton = nullptr;
    QLabel* stopButton = nullptr;
    ElidedLabel* stationLine = nullptr;
    ElidedLabel* songLine = nullptr;
    QSlider* volume = nullptr;

signals:
    void menuRequested();
    void playRequested();
    void stopRequested();
    // 0 to full, chosen on the window's slider.
    void volumeChosen(int volume);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void showState(const PlayerState& state);
    void pressed(QLabel* button);
    void released(QLabel* button, bool inside);

    bool active_ = false; // the player starts or plays: the play face
};
