#pragma once
// The player thread and the engine's callbacks. startplayer's thread opens
// the stream, fills the buffer, reads the station's headers and the current
// title, applies the volume, starts playback and ends; the engine's download
// and sync callbacks then feed the recorder and report titles. Every change
// of the player window is handed to the user-interface thread (postToUi) and
// applied there in the order asked; nothing here waits for that thread,
// except the thread's own error box, which the shutdown releases.
//
// Each start is an attempt of its own. Stop, a new start and the shutdown
// cancel the attempt under way at once: it never starts playback, its stream
// is freed, and what it still hands over is dropped on arrival, even while its
// thread is still waiting in the engine's connect.

#include "tunelark_audio.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class Messages;
class Recorder;

// What the thread and the callbacks tell of a start and its stream; called
// on the user-interface thread only.
class PlayerDisplay {
public:
    virtual ~PlayerDisplay() = default;
    // The stream opens (text 6007 in the song line's place).
    virtual void connecting(const QString& text) = 0;
    // The stream could not be opened.
    virtual void notPlaying() = 0;
    virtual void setTitle(const QString& title) = 0;
    virtual void setBuffering(int percent) = 0;
    virtual void setStreamName(const QString& name) = 0;  // icy-name
    virtual void setServerAnswer(const QString& line) = 0; // its status line; empty: none yet
    virtual void setBitrate(const QString& bitrate) = 0;   // icy-br
    virtual void setFormat(const QString& format) = 0;
    // Recording had to stop (folder full or gone): the notice and the switch off.
    virtual void recordingStopped(const QString& notice) = 0;
};

// Whether the player plays: a start under way, playback, or neither (never
// started, stopped, failed to open, or the stream ended).
enum class PlayState { Stopped, Starting, Playing };

class StreamPlayer {
public:
    // recorder and messages outlive the player (messages is called on the
    // user-interface thread); the display is guarded by its QObject.
    StreamPlayer(Recorder& recorder, Messages& messages);
    ~StreamPlayer();

    void setDisplay(QObject* guard, PlayerDisplay* display);
    // Text 6007, shown while a stream opens.
    void setPlayStartText(const QString& text);

    // The state, owned here and changed on the user-interface thread only;
    // the listener hears every change there.
    PlayState state() const;
    void setStateListener(std::function<void(PlayState)> listener);

    // True while a start is under way (hthread): not yet played, failed or cancelled.
    bool isStarting() const;
    // Starts the player thread for url; false (and nothing started) while a
    // start is under way. A stream still playing is freed by the new thread.
    bool start(const QString& url);
    // Stops playback and cancels a start under way; a stream that plays
    // stays open until the next start.
    void stop();
    // Cancels a start under way (another station was chosen); playback goes on.
    void cancelStart();
    // Bits per second a live-streaming variant of the next starts may take (0: any).
    void setVariantBandwidth(unsigned bitsPerSecond);
    // The volume 0..10000 for the next start, and for the stream at once.
    void setVolume(int volume);
    int volume() const;
    // Shutdown: stops and releases the stream, closes the recording file
    // and waits a while for threads still starting.
    void shutdown();

    HSTREAM stream() const;

    // Tests: the state the last player thread ended in ("played", "failed",
    // "ended", "cancelled") and the address it was started with.
    QString lastOutcome() const;
    QString lastUrl() const;

    struct Shared;  // state the threads and the callbacks share with the player
    struct Attempt; // one start: its thread, its stream and its callbacks

private:
    struct Run {
        std::thread thread;
        std::shared_ptr<Attempt> attempt;
    };
    void cancel();
    void joinFinished();

    std::shared_ptr<Shared> shared_;
    std::vector<Run> runs_;
};
