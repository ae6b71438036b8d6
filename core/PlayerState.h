#pragma once
// The internal player's state, owned by the player and changed on the
// user-interface thread only (the player thread's news arrive through
// postToUi first). The player window, the volume pop-up, the Player menu
// items and the desktop's media controls are views of it: each observes
// the fields it shows and none asks another.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

class PlayerState : public QObject {
    Q_OBJECT
public:
    enum class Phase { Stopped, Connecting, Buffering, Playing, Failed };
    static constexpr int kFullVolume = 10000;

    using QObject::QObject;

    Phase phase() const { return phase_; }
    // A start under way or playback: what the play button and the media controls show as playing.
    bool isActive() const;
    int bufferPercent() const { return bufferPercent_; }
    void setPhase(Phase phase);
    void setBuffering(int percent);

    // The station's menu caption and the stream address played.
    QString station() const { return station_; }
    void setStation(const QString& caption);
    QString address() const { return address_; }
    void setAddress(const QString& url);
    // The station's logo file; empty when it has none.
    QString logo() const { return logo_; }
    void setLogo(const QString& path);

    // The stream's current title; empty when none.
    QString title() const { return title_; }
    // The song line: the title, or the player's word in its place.
    QString songLine() const { return songLine_; }
    void setTitle(const QString& title);
    void setSongNotice(const QString& text);

    // What the stream's server tells: its name, its answer line, the bitrate; the format found.
    QString streamName() const { return streamName_; }
    void setStreamName(const QString& name);
    QString serverAnswer() const { return serverAnswer_; }
    void setServerAnswer(const QString& line);
    QString bitrate() const { return bitrate_; }
    void setBitrate(const QString& bitrate);
    QString format() const { return format_; }
    void setFormat(const QString& format);

    // 0 to kFullVolume: the user's volume, which the settings keep.
    int volume() const { return volume_; }
    void setVolume(int volume);
    // The share of the volume the engine plays at, 0 to kFullFade: below
    // full only while the sleep timer fades out or the alarm fades in.
    static constexpr int kFullFade = 1000;
    int fade() const { return fade_; }
    void setFade(int fade);
    // What the engine plays at: the volume, faded.
    int outputVolume() const;

    // The sleep timer: off, stopping at a deadline (minutes chosen from the
    // menu), or stopping at the next title change.
    enum class Sleep { Off, AtDeadline, AtSongEnd };
    Sleep sleep() const { return sleep_; }
    // The minutes chosen; 0 unless AtDeadline.
    int sleepMinutes() const { return sleepMinutes_; }
    // When playback stops, in UTC; invalid unless AtDeadline.
    QDateTime sleepDeadline() const { return sleepDeadline_; }
    void setSleepOff();
    void setSleepDeadline(int minutes, const QDateTime& deadline);
    void setSleepAtSongEnd();

    bool isRecording() const { return recording_; }
    void setRecording(bool on);
    // Recording had to stop: off, and the whole notice told.
    void failRecording(const QString& notice);
    // The file the recorder writes now; empty while none is open (recording
    // off, or on and waiting for a title or the stream's next frame).
    QString recordingFile() const { return recordingFile_; }
    void setRecordingFile(const QString& path);

    // The stream list of the playlist read last and the entry chosen.
    QStringList streams() const { return streams_; }
    // Whether the playlist read last listed streams (a failed read leaves the list as it was).
    bool hasPlaylist() const { return hasPlaylist_; }
    void setPlaylist(bool listed, const QStringList& streams);
    int selectedStream() const { return selectedStream_; }
    void setSelectedStream(int index);

signals:
    void phaseChanged();
    void stationChanged();
    void logoChanged();
    void songChanged();
    void streamNameChanged();
    void serverAnswerChanged();
    void bitrateChanged();
    void formatChanged();
    void volumeChanged();
    // The volume or the fade changed.
    void outputVolumeChanged();
    void sleepChanged();
    void recordingChanged(); // on or off, or its file
    void recordingFailed(const QString& notice);
    void streamsChanged();
    // Any field above changed.
    void changed();

private:
    using Signal = void (PlayerState::*)();
    // Emits signal and then changed (once, when signal is changed itself).
    void tell(Signal signal);
    // Sets field and tells, only when the value differs.
    template <typename T>
    bool assign(T& field, const T& value, Signal signal);
    void setSleep(Sleep sleep, int minutes, const QDateTime& deadline);

    Phase phase_ = Phase::Stopped;
    int bufferPercent_ = 0;
    QString station_;
    QString address_;
    QString logo_;
    QString title_;
    QString songLine_;
    QString streamName_;
    QString serverAnswer_;
    QString bitrate_;
    QString format_;
    int volume_ = kFullVolume;
    int fade_ = kFullFade;
    Sleep sleep_ = Sleep::Off;
    int sleepMinutes_ = 0;
    QDateTime sleepDeadline_;
    bool recording_ = false;
    QString recordingFile_;
    QStringList streams_;
    bool hasPlaylist_ = false;
    int selectedStream_ = 0;
};
