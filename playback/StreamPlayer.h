#pragma once
// The player thread and the engine's callbacks. startplayer's thread opens
// the stream, fills the buffer, reads the station's headers and the current
// title, applies the volume, starts playback and ends; the engine's download
// and sync callbacks then feed the recorder and report titles. Every change
// of the player window is handed to the user-interface thread (postToUi) and
// applied there in the order asked; nothing here waits for that thread,
// except the thread's own error box, which the shutdown releases.

#include "tunelark_audio.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class Recorder;

// What the thread and the callbacks change on the player window; called on
// the user-interface thread only.
class PlayerDisplay {
public:
    virtual ~PlayerDisplay() = default;
    virtual void setSongLine(const QString& text) = 0;   // lblSong
    virtual void setStateText(const QString& text) = 0;  // lblName
    virtual void setStatusText(const QString& text) = 0; // lblBPS
    virtual void setFormatText(const QString& text) = 0; // skin_format
    // Recording had to stop (folder full or gone): the notice and the switch off.
    virtual void recordingStopped(const QString& notice) = 0;
};

class StreamPlayer {
public:
    // recorder outlives the player; the display is guarded by its QObject.
    explicit StreamPlayer(Recorder& recorder);
    ~StreamPlayer();

    void setDisplay(QObject* guard, PlayerDisplay* display);
    // Text 6007, shown while a stream opens.
    void setPlayStartText(const QString& text);

    // True while a player thread exists (hthread).
    bool isStarting() const;
    // Starts the player thread for url; false (and nothing started) while
    // one exists. The marker is set before the thread runs.
    bool start(const QString& url);
    // Stops playback; the stream stays open until the next start.
    void stop();
    // The volume 0..10000 for the next start, and for the stream at once.
    void setVolume(int volume);
    // Shutdown: stops and releases the stream, closes the recording file
    // and waits a while for a thread that is still starting.
    void shutdown();

    HSTREAM stream() const;

    // Tests: the state the last player thread ended in ("played", "failed",
    // "ended") and the address it was started with.
    QString lastOutcome() const;
    QString lastUrl() const;

    struct Shared; // state the thread and the callbacks share with the player

private:
    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};
