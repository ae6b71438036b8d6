#pragma once
// The player window (frmNetRadio): a small skinned window without a title
// bar showing the station and the song title in turns, the stream format and
// the status line, with play, stop, record and menu buttons and a volume
// knob. Its state text (lblName) decides the play button's image. It is a
// view of the player's state (observe), on the user-interface thread.

#include "core/Texts.h"
#include "core/PlayerState.h"
#include "skin/ElidedLabel.h"

#include <QWidget>
#include <optional>

class QLabel;
class QMenu;
class QAction;
class QTimer;
class QCheckBox;
class QPushButton;

class PlayerWindow : public QWidget {
    Q_OBJECT
public:
    explicit PlayerWindow(QWidget* parent = nullptr);
    ~PlayerWindow() override;

    // Shows state and follows its changes from now on.
    void observe(const PlayerState& state);

    void setSongLine(const QString& text);
    void setStateText(const QString& text);
    void setStatusText(const QString& text);
    void setFormatText(const QString& text);
    void recordingStopped(const QString& notice);

    void setStation(const QString& caption);
    // The station's logo beside its name; none for an empty path or a file that cannot be shown.
    void setLogo(const QString& path);
    // The play button's started image.
    void showStarted();
    void setRecordFace(bool on);
    // Slider1, the hidden carrier of the volume; setting it here never
    // reports back.
    void setSliderValue(int value);
    int sliderValue() const { return slider1_; }
    // The knob at the place of a volume (the pop-up's rule).
    void placeKnobForVolume(int volume);
    int knobLeftTwips() const { return knobLeft_; }

    // "Open Window": shown (and the turns start) or hidden (and they stop).
    void toggle();
    void showWindow();
    void hideWindow();
    // The window's edges in twips (15 a pixel); none, or a place off every
    // screen: the design place.
    void placeAt(std::optional<double> leftTwips, std::optional<double> topTwips);
    // Where placeAt puts the window (pixels), for one that is not loaded yet.
    static QPoint placeFor(std::optional<double> leftTwips, std::optional<double> topTwips);
    double leftTwips() const;
    double topTwips() const;

    void applyTexts(const Texts& texts);

    // The menu's "Vote for this station", for a directory that takes votes.
    void offerVote(bool offered) { subvote->setVisible(offered); }

    // The elements, named as the rest of the program knows them.
    QLabel* Picture1 = nullptr;    // skin picture
    // Text lines of unknown length: elided, the whole text as tool tip.
    ElidedLabel* lbstation = nullptr;   // station name
    ElidedLabel* lblSong = nullptr;     // song title and the player's messages
    ElidedLabel* skin_format = nullptr; // stream format
    ElidedLabel* lblBPS = nullptr;      // status line
    QLabel* Image1 = nullptr;      // play
    QLabel* Image2 = nullptr;      // stop
    QLabel* Image3 = nullptr;      // record
    QLabel* Image4 = nullptr;      // menu
    QLabel* Picture2 = nullptr;    // volume bar
    QLabel* Image5 = nullptr;      // volume knob
    QLabel* stationLogo = nullptr; // the station's logo, when it has one
    QCheckBox* chkSave = nullptr;  // hidden record switch
    QPushButton* Command2 = nullptr; // hidden: hides the window
    QTimer* Timer1 = nullptr;      // 10 s turns of station and title
    QMenu* mnupop = nullptr;
    QAction* subontop = nullptr;
    QAction* submini = nullptr;
    QAction* subvote = nullptr;    // hidden unless offered
    QString lblName;               // state text

    // The knob rules (positions in twips inside the bar).
    static int knobLeftForClick(int xTwips);
    static int volumeForKnob(int knobLeft);
    static int knobForVolume(int volume);
    static constexpr int kKnobMin = 45;
    static constexpr int kKnobMax = 1430;
    static constexpr int kTwipsPerPixel = 15;
    // What + and - change the volume by.
    static constexpr int kVolumeStep = 500;

signals:
    void playRequested();
    void stopRequested();
    // fromCheckBox: the hidden check box, which leaves the menu's mark alone.
    void recordSwitched(bool on, bool fromCheckBox);
    void sliderChanged(int value);
    // "Vote for this station" was chosen.
    void voteRequested();
    // Escape: the volume pop-up goes.
    void volumePopUpDismissed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The turns run only while the window shows, however it is shown or hidden.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Space plays or stops, R switches recording, + and - step the volume,
    // Escape dismisses the volume pop-up.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showPhase(const PlayerState& state);
    // The record button's face and its tip: the plain caption while off,
    // the file written while on, or that recording waits for a title.
    void showRecording(const PlayerState& state);
    void turn();
    void setKnobLeft(int twips);
    void setSliderFromKnob();
    void toggleOnTop();
    bool buttonEvent(QLabel* button, QEvent* event);
    bool knobEvent(QEvent* event);

    int slider1_ = 10000;
    int knobLeft_ = kKnobMax;
    int dragLastX_ = 0; // pointer x in twips at the last knob move
    bool recordOn_ = false;
    const PlayerState* observed_ = nullptr;
    Texts texts_;
    bool active_ = false; // a start under way or playback: Space stops
};
