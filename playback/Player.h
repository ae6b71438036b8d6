#pragma once
// The internal player as the main form sees it: starting a station from its
// playlist address (handed to the desktop, to the user's player command or
// played here), the stream list of the "Select Stream" submenu, play, stop,
// recording, the player window and the volume pop-up. It owns the player's
// state (core/PlayerState): the windows, the Player menu items and the media
// controls are views of it. The main form is its Host for what stays upward.

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "core/PlayerState.h"
#include "core/Texts.h"
#include "core/TranslatableWindow.h"
#include "playback/AlarmClock.h"
#include "playback/Recorder.h"
#include "playback/SleepTimer.h"
#include "playback/StreamPlayer.h"

class DesktopShell;
struct DirectoryModels;
class Downloader;
struct DownloadState;
class Messages;
class MenuModel;
class PlayerWindow;
class VolumeForm;

// playerpath with every "%1" replaced by the quoted playlist path.
QString playerCommand(const QString& playerpath, const QString& playlistPath);

class Player : public QObject, public TranslatableWindow, public PlayerDisplay {
    Q_OBJECT
public:
    class Host {
    public:
        virtual ~Host() = default;
        virtual void setFormCaption(const QString& caption) = 0;
        // A message box with the program's title.
        virtual void report(const QString& message) = 0;
        // The tray's built-in normal look again (stopping the player).
        virtual void setStoppedIcon() = 0;
    };

    // messages shows the error of a stream that does not open.
    // downloads receives each playlist download's result.
    Player(Host& host, Downloader& download, DownloadState& downloads, DesktopShell& shell, Messages& messages, MenuModel& substream,
           const Texts& texts, QObject* parent = nullptr);
    ~Player() override;

    // A station click: the playlist at url into the temporary playlist, then
    // the player the settings choose (0 the desktop's, 1 the command, 2 here).
    void playstation(const QString& url);
    // The same in the internal player whatever the settings choose, with the
    // caption shown as the station's (the alarm).
    void playInternally(const QString& caption, const QString& url);
    // The stream list and the "Select Stream" items from a playlist file (a
    // name of fewer than 2 characters: the temporary playlist).
    void readplaylist(const QString& file);
    // After the engine's set-up read the last run's playlist: show it.
    void showStreamList();
    // Plays entry index of the stream list on a thread of its own; a second
    // request while one starts only beeps.
    void startplayer(int index);
    void stopplayer();
    // Menu and window commands.
    void streamItemClicked(int index);
    void setrecord(bool on);
    bool isRecording() const;
    void toggleWindow();
    // The window shown and raised, whether or not it was.
    void showWindow();
    void showVolume();
    // The bandwidth classes whose checked one limits the live-streaming
    // variant of each start; none read: any variant.
    void readBandwidthFrom(const DirectoryModels& models);
    // The station's menu caption, shown by the window.
    void setStation(const QString& caption);
    // The station's logo file (empty: none), shown by the window and the media controls.
    void setLogo(const QString& path);

    // Start-up: the window's place (twips; none: its design place on the
    // screen) and whether it shows now.
    void placeWindow(std::optional<double> leftTwips, std::optional<double> topTwips);
    void showWindowAtStart();
    double windowLeftTwips() const;
    double windowTopTwips() const;

    // New texts for the windows (a language applied).
    void applyTexts(const Texts& texts) override;

    // Shutdown: playback stops, the stream is released, the recording file
    // is closed and the player thread has ended (or is left to the engine's
    // release when it is stuck in a connect).
    void stopEverything();
    // Shutdown: the two windows go.
    void unloadWindows();

    // The two windows are loaded on their first use (the first stream, a
    // station's caption shown, "Open Window", the volume pop-up) and stay
    // loaded until the shutdown unloads them; null after that.
    PlayerWindow* window();
    VolumeForm* volumeForm();
    PlayerWindow* loadedWindow() const { return window_; }
    const PlayerState& state() const { return state_; }
    StreamPlayer& streamPlayer() { return *stream_; }
    Recorder& recorder() { return recorder_; }
    // The sleep timer; the user's Stop and the shutdown end it.
    SleepTimer& sleepTimer() { return sleep_; }
    // The alarm; tunelark.ini keeps its setting.
    AlarmClock& alarm() { return alarm_; }
    // tunelark.ini's alarm, armed (at start).
    void loadAlarm();
    // The alarm from now on, kept in tunelark.ini; the user hears when it
    // could not be kept.
    void setAlarm(const AlarmSetting& setting);
    // The volume setting into the pop-up's slider, and from there everywhere.
    void setVolume(int value);

    // PlayerDisplay: the player thread's news, on the user-interface thread.
    void connecting(const QString& text) override;
    void notPlaying() override;
    void setTitle(const QString& title) override;
    void setBuffering(int percent) override;
    void setStreamName(const QString& name) override;
    void setServerAnswer(const QString& line) override;
    void setBitrate(const QString& bitrate) override;
    void setFormat(const QString& format) override;
    void recordingStopped(const QString& notice) override;

signals:
    // The player window was loaded (window() is not null from now on).
    void windowLoaded();

private:
    // The stream player's state into the phase.
    void followPlayState(PlayState state);
    void noPlaylist();
    void loadWindow();
    void loadVolumeForm();
    bool fetchPlaylist(const QString& url, QString* path);
    void play(const QString& url, int playerChoice);
    void dispatch(const QString& url, const QString& path, int playerChoice);
    void fillStreamItems();
    // A volume from a slider: the state, the setting, the stream.
    void applyVolume(int value);

    Host& host_;
    Downloader& download_;
    DownloadState& downloads_;
    DesktopShell& shell_;
    MenuModel& substream_;
    const DirectoryModels* bandwidth_ = nullptr;
    Texts texts_;
    PlayerState state_;
    Recorder recorder_;      // before the stream player, which writes into it
    QStringList streams_;    // the stream list of the playlist read last
    bool openFailed_ = false; // the start under way could not open its stream
    std::unique_ptr<StreamPlayer> stream_;
    SleepTimer sleep_{state_, [this] { stopplayer(); }};
    AlarmClock alarm_{state_, [this](const QString& title, const QString& url) { playInternally(title, url); }};
    PlayerWindow* window_ = nullptr; // owned; deleted by unloadWindows
    VolumeForm* volform_ = nullptr;
    bool unloaded_ = false;
    bool wasLoaded_ = false;
    // The place asked for at start (none: the design place).
    std::optional<double> placeLeft_;
    std::optional<double> placeTop_;
    double lastLeftTwips_ = 0; // where the window was when it was unloaded
    double lastTopTwips_ = 0;
};
