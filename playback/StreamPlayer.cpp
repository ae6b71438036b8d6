#include "playback/StreamPlayer.h"

#include "core/Globals.h"
#include "core/PostToUi.h"
#include "core/Trace.h"
#include "core/UiWait.h"
#include "platform/MessageBox.h"
#include "playback/AudioLibrary.h"
#include "playback/BassSetup.h"
#include "playback/Recorder.h"
#include "playback/StreamText.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

struct StreamPlayer::Shared {
    Shared(Recorder& r, Messages& m) : recorder(r), messages(m) {}

    Recorder& recorder;
    Messages& messages; // the user-interface thread's
    std::atomic<HSTREAM> hstream{0};
    std::atomic<bool> ending{false};
    std::atomic<int> volume{10000};
    std::atomic<DWORD> variantBandwidth{0};

    std::mutex mutex; // guards the fields below
    std::condition_variable threadEnded;
    QPointer<QObject> guard;
    PlayerDisplay* display = nullptr;
    QString playStartText;
    QString outcome;
    QString url;
    std::shared_ptr<Attempt> current;     // the latest start
    std::shared_ptr<Attempt> streamOwner; // the attempt whose stream hstream is
    int running = 0;                      // threads that have not ended

    // A cancel and the start of playback never cross.
    std::mutex playMutex;

    // The user-interface thread's own.
    PlayState state = PlayState::Stopped;
    std::function<void(PlayState)> listener;

    void setState(PlayState next)
    {
        if (state == next)
            return;
        state = next;
        if (listener)
            listener(next);
    }
};

struct StreamPlayer::Attempt : std::enable_shared_from_this<Attempt> {
    explicit Attempt(const std::shared_ptr<Shared>& s) : shared(*s), owner(s) {}

    Shared& shared; // outlives the attempt's stream and thread
    std::weak_ptr<Shared> owner; // for work that reaches the user-interface thread later
    std::atomic<bool> cancelled{false};
    std::atomic<bool> finished{false};
    std::atomic<bool> downloadEnded{false};

    // Hands a change of the window to the user-interface thread; dropped
    // there when this attempt was cancelled meanwhile.
    void post(std::function<void(PlayerDisplay&)> change)
    {
        QPointer<QObject> target;
        PlayerDisplay* shown = nullptr;
        {
            std::lock_guard lock(shared.mutex);
            target = shared.guard;
            shown = shared.display;
        }
        if (!shown)
            return;
        postToUi([target, shown, self = shared_from_this(), change = std::move(change)] {
            if (target && !self->cancelled)
                change(*shown);
        });
    }
    void postTitle(const QString& title)
    {
        post([title](PlayerDisplay& d) { d.setTitle(title); });
    }
    void postNotPlaying()
    {
        post([](PlayerDisplay& d) { d.notPlaying(); });
    }
    void postServerAnswer(const QString& line)
    {
        post([line](PlayerDisplay& d) { d.setServerAnswer(line); });
    }
    // The thread's last word: playback began, or it did not. A stream whose
    // download ended before that is over as well.
    void postOutcome(bool played)
    {
        postToUi([self = shared_from_this(), owner = owner, played] {
            const std::shared_ptr<Shared> player = owner.lock();
            if (player && !self->cancelled)
                player->setState(played && !self->downloadEnded ? PlayState::Playing : PlayState::Stopped);
        });
    }
    // The server closed the stream for good (the engine's reconnects gave up).
    void postEnded()
    {
        postToUi([self = shared_from_this(), owner = owner] {
            const std::shared_ptr<Shared> player = owner.lock();
            if (player && !self->cancelled && player->state == PlayState::Playing)
                player->setState(PlayState::Stopped);
        });
    }
    // A metadata text from the engine's sync: the recorder takes it where
    // it came in the stream, the window once the stream plays.
    void readmeta(const char* metadata)
    {
        if (!metadata || cancelled)
            return;
        std::lock_guard lock(titleMutex);
        std::optional<QString> title = shared.recorder.readmeta(QByteArray(metadata));
        if (title && titlesShown)
            postTitle(*title);
    }
    // The stream's current title, read while no sync can come between (an
    // older title never follows a newer one): for the recorder as soon as
    // the sync is set, for the window too once the stream plays (show);
    // from then on the window shows every title.
    void readCurrentTitle(const AudioLibrary& engine, HSTREAM stream, bool show)
    {
        std::lock_guard lock(titleMutex);
        titlesShown = titlesShown || show;
        const char* metadata = engine.BASS_ChannelGetTags(stream, BASS_TAG_META);
        if (!metadata || cancelled)
            return;
        std::optional<QString> title = shared.recorder.readmeta(QByteArray(metadata));
        if (title && show)
            postTitle(*title);
    }

private:
    std::mutex titleMutex; // guards titlesShown; the sync and the player thread take turns
    bool titlesShown = false;
};

namespace {
using Shared = StreamPlayer::Shared;
using Attempt = StreamPlayer::Attempt;
constexpr DWORD kNoPosition = 0xFFFFFFFFu;
constexpr int kBufferedPercent = 75;
constexpr auto kPoll = std::chrono::milliseconds(50);
constexpr auto kShutdownWait = std::chrono::seconds(3);

// The server's status line, or one the engine tells of its own ("reconnected",
// "no new audio"): those carry no header's colon.
bool isStatusLine(const char* line)
{
    return std::strncmp(line, "HTTP/", 5) == 0 || std::strncmp(line, "ICY ", 4) == 0 || !std::strchr(line, ':');
}

void downloadproc(const void* buffer, DWORD length, void* user)
{
    auto* attempt = static_cast<Attempt*>(user);
    if (length == 0 && buffer) {
        // The engine passes the answer's header lines too; only status lines are shown.
        const char* line = static_cast<const char*>(buffer);
        if (isStatusLine(line))
            attempt->postServerAnswer(ptrtostring(line));
        return;
    }
    if (!buffer) {
        attempt->downloadEnded = true;
        attempt->postEnded();
    } else if (attempt->cancelled) {
        return; // a stream on its way out records nothing more
    }
    if (std::optional<QString> notice = attempt->shared.recorder.downloadproc(buffer, length))
        attempt->post([text = *notice](PlayerDisplay& d) { d.recordingStopped(text); });
}

void metasync(HSYNC, DWORD, uintptr_t data, void* user)
{
    static_cast<Attempt*>(user)->readmeta(reinterpret_cast<const char*>(data));
}

void showHeaders(Attempt& attempt, const char* tags)
{
    if (!tags)
        return;
    for (const char* entry = tags; *entry; entry += std::strlen(entry) + 1) {
        const QByteArray line(entry);
        if (line.startsWith("icy-name:"))
            attempt.post([name = ptrtostring(entry + 9)](PlayerDisplay& d) { d.setStreamName(name); });
        else if (line.startsWith("icy-br:")) {
            attempt.shared.recorder.setBitrate(line.mid(7));
            attempt.post([bitrate = ptrtostring(entry + 7)](PlayerDisplay& d) { d.setBitrate(bitrate); });
        }
    }
}

// Titles come only in a stream whose answer announces their interval.
bool sendsTitles(const char* headers)
{
    for (const char* entry = headers; entry && *entry; entry += std::strlen(entry) + 1)
        if (QByteArray(entry).toLower().startsWith("icy-metaint:"))
            return true;
    return false;
}

// The error box of a stream that does not open; the thread waits for the
// user's answer (or the shutdown).
void reportOpenFailure(Messages& messages, const QString& message)
{
    waitOnUi([&messages, message](std::function<void()> answered) {
        messages.show(message, QStringLiteral("Error"), MessageIcon::Exclamation);
        answered();
    });
}

bool cancelled(const Attempt& attempt)
{
    return attempt.cancelled || attempt.shared.ending;
}

// Fills the buffer; false when the stream went away or the start was cancelled meanwhile.
bool buffer(Attempt& attempt, const AudioLibrary& engine, HSTREAM stream)
{
    for (;;) {
        if (cancelled(attempt))
            return false;
        const DWORD total = engine.BASS_StreamGetFilePosition(stream, BASS_FILEPOS_END);
        if (total == kNoPosition)
            return false;
        if (total == 0)
            return true; // the download ended before the buffer filled: play what came
        const DWORD downloaded = engine.BASS_StreamGetFilePosition(stream, BASS_FILEPOS_DOWNLOAD);
        const DWORD decoded = engine.BASS_StreamGetFilePosition(stream, BASS_FILEPOS_DECODE);
        if (downloaded == kNoPosition || decoded == kNoPosition)
            return false;
        const double filled = (double(downloaded) - double(decoded)) * 100.0 / double(total);
        const long long progress = roundHalfEven(filled);
        if (progress > kBufferedPercent)
            return true;
        attempt.post([progress](PlayerDisplay& d) { d.setBuffering(int(progress)); });
        std::this_thread::sleep_for(kPoll);
    }
}

// A cancelled attempt frees its own stream, unless a newer start already has.
void freeOwnStream(Attempt& attempt, const AudioLibrary& engine, HSTREAM stream)
{
    HSTREAM published = stream;
    if (attempt.shared.hstream.compare_exchange_strong(published, 0))
        engine.BASS_StreamFree(stream);
}

// Makes stream the player's one unless the attempt was cancelled meanwhile.
bool publish(Attempt& attempt, HSTREAM stream)
{
    std::lock_guard lock(attempt.shared.mutex);
    if (cancelled(attempt))
        return false;
    attempt.shared.hstream = stream;
    attempt.shared.streamOwner = attempt.shared_from_this();
    return true;
}

// Playback begins only while the attempt stands; a cancel waits for this.
bool play(Attempt& attempt, const AudioLibrary& engine, HSTREAM stream)
{
    std::lock_guard lock(attempt.shared.playMutex);
    if (cancelled(attempt))
        return false;
    engine.BASS_ChannelPlay(stream, 0);
    return true;
}

// Frees the stream played before and readies the recorder for a new one;
// false when the engine is gone or the attempt was cancelled. Checked and
// taken in one step, so that a newer start's stream is never taken here.
bool takePreviousStream(Attempt& attempt, const AudioLibrary& engine)
{
    HSTREAM previous = 0;
    {
        std::lock_guard lock(attempt.shared.mutex);
        if (!engine.isLoaded() || cancelled(attempt))
            return false;
        previous = attempt.shared.hstream.exchange(0);
        attempt.shared.recorder.beginStream();
    }
    engine.BASS_StreamFree(previous); // waits for its callbacks, which may post: not under the lock
    return true;
}

QString playerthread(Attempt& attempt, const QString& url)
{
    Shared& shared = attempt.shared;
    AudioLibrary& engine = audioLibrary();
    QString playStart;
    {
        std::lock_guard lock(shared.mutex);
        playStart = shared.playStartText;
    }
    attempt.post([playStart](PlayerDisplay& d) { d.connecting(playStart); });
    attempt.postServerAnswer(QString());
    if (!takePreviousStream(attempt, engine)) {
        attempt.postNotPlaying();
        return QStringLiteral("failed");
    }

    const QByteArray address = url.toUtf8();
    engine.BASS_SetConfig(BASS_CONFIG_HLS_BANDWIDTH, shared.variantBandwidth);
    const HSTREAM stream =
        engine.BASS_StreamCreateURL(address.constData(), 0, BASS_STREAM_STATUS, &downloadproc, &attempt);
    if (!stream) {
        if (cancelled(attempt))
            return QStringLiteral("cancelled");
        const QString message = bassErrorText(QStringLiteral("Can't play the stream"), engine.errorCode());
        attempt.postNotPlaying();
        reportOpenFailure(shared.messages, message);
        return QStringLiteral("failed");
    }
    traceEvent("stream-opened");
    if (!publish(attempt, stream)) {
        // Stopped, replaced or shut down while it connected.
        engine.BASS_StreamFree(stream);
        return QStringLiteral("cancelled");
    }
    // From now on every title reaches the recorder where it came in the
    // stream, also while the buffer fills.
    engine.BASS_ChannelSetSync(stream, BASS_SYNC_META, 0, &metasync, &attempt);
    attempt.readCurrentTitle(engine, stream, false);
    if (!sendsTitles(engine.BASS_ChannelGetTags(stream, BASS_TAG_ICY)))
        shared.recorder.streamWithoutTitles();
    if (!buffer(attempt, engine, stream)) {
        if (!cancelled(attempt))
            return QStringLiteral("ended");
        freeOwnStream(attempt, engine, stream);
        return QStringLiteral("cancelled");
    }
    traceEvent("stream-buffered");

    showHeaders(attempt, engine.BASS_ChannelGetTags(stream, BASS_TAG_ICY));
    attempt.readCurrentTitle(engine, stream, true);

    BASS_CHANNELINFO info{};
    if (engine.BASS_ChannelGetInfo(stream, &info)) {
        const QString format = getformatname(info.ctype).toLower();
        attempt.post([format](PlayerDisplay& d) { d.setFormat(format); });
    }
    engine.BASS_ChannelSetAttributes(stream, -1, shared.volume, -101);
    if (!play(attempt, engine, stream)) {
        if (shared.ending)
            return QStringLiteral("ended");
        freeOwnStream(attempt, engine, stream);
        return QStringLiteral("cancelled");
    }
    traceEvent("playback-started");
    return QStringLiteral("played");
}
} // namespace

StreamPlayer::StreamPlayer(Recorder& recorder, Messages& messages)
    : shared_(std::make_shared<Shared>(recorder, messages))
{
}

StreamPlayer::~StreamPlayer()
{
    shutdown();
}

void StreamPlayer::setDisplay(QObject* guard, PlayerDisplay* display)
{
    std::lock_guard lock(shared_->mutex);
    shared_->guard = guard;
    shared_->display = display;
}

void StreamPlayer::setPlayStartText(const QString& text)
{
    std::lock_guard lock(shared_->mutex);
    shared_->playStartText = text;
}

PlayState StreamPlayer::state() const
{
    return shared_->state;
}

void StreamPlayer::setStateListener(std::function<void(PlayState)> listener)
{
    shared_->listener = std::move(listener);
}

bool StreamPlayer::isStarting() const
{
    std::lock_guard lock(shared_->mutex);
    const Attempt* current = shared_->current.get();
    return current && !current->cancelled && !current->finished;
}

bool StreamPlayer::start(const QString& url)
{
    if (shared_->ending || isStarting())
        return false;
    joinFinished();
    cancel(); // what the last start still hands over is no longer shown
    auto attempt = std::make_shared<Attempt>(shared_);
    {
        std::lock_guard lock(shared_->mutex);
        shared_->current = attempt; // the marker is set before the thread runs
        shared_->url = url;
        ++shared_->running;
    }
    shared_->setState(PlayState::Starting);
    std::thread thread([shared = shared_, attempt, url] {
        const QString outcome = playerthread(*attempt, url);
        attempt->postOutcome(outcome == u"played");
        std::lock_guard lock(shared->mutex);
        if (shared->current == attempt)
            shared->outcome = outcome;
        attempt->finished = true;
        --shared->running;
        shared->threadEnded.notify_all();
    });
    runs_.push_back(Run{std::move(thread), std::move(attempt)});
    return true;
}

void StreamPlayer::cancel()
{
    std::shared_ptr<Attempt> current;
    {
        std::lock_guard lock(shared_->mutex);
        current = shared_->current;
    }
    if (!current)
        return;
    std::lock_guard lock(shared_->playMutex);
    current->cancelled = true;
}

void StreamPlayer::cancelStart()
{
    if (!isStarting())
        return;
    cancel();
    shared_->setState(PlayState::Stopped);
}

void StreamPlayer::stop()
{
    cancelStart();
    const HSTREAM stream = shared_->hstream;
    if (stream && audioLibrary().isLoaded())
        audioLibrary().BASS_ChannelStop(stream);
    shared_->setState(PlayState::Stopped);
}

void StreamPlayer::setVariantBandwidth(unsigned bitsPerSecond)
{
    shared_->variantBandwidth = bitsPerSecond;
}

void StreamPlayer::setVolume(int volume)
{
    shared_->volume = volume;
    const HSTREAM stream = shared_->hstream;
    if (stream && audioLibrary().isLoaded())
        audioLibrary().BASS_ChannelSetAttributes(stream, -1, volume, -101);
}

int StreamPlayer::volume() const
{
    return shared_->volume;
}

void StreamPlayer::joinFinished()
{
    // A finished thread has only its return left.
    std::erase_if(runs_, [](Run& run) {
        if (!run.attempt->finished)
            return false;
        run.thread.join();
        return true;
    });
}

void StreamPlayer::shutdown()
{
    shared_->ending = true;
    cancel();
    shared_->listener = nullptr;
    shared_->state = PlayState::Stopped;
    const HSTREAM stream = shared_->hstream.exchange(0);
    if (stream && audioLibrary().isLoaded()) {
        audioLibrary().BASS_ChannelStop(stream);
        audioLibrary().BASS_StreamFree(stream); // waits for running callbacks; none waits for us
    }
    shared_->recorder.close();
    if (runs_.empty())
        return;
    {
        // A thread still connecting ends when its engine calls fail; one that
        // does not end in time is left to finish on its own state.
        std::unique_lock lock(shared_->mutex);
        shared_->threadEnded.wait_for(lock, kShutdownWait, [this] { return shared_->running == 0; });
    }
    joinFinished();
    for (Run& run : runs_)
        run.thread.detach();
    runs_.clear();
}

HSTREAM StreamPlayer::stream() const
{
    return shared_->hstream;
}

QString StreamPlayer::lastUrl() const
{
    std::lock_guard lock(shared_->mutex);
    return shared_->url;
}

QString StreamPlayer::lastOutcome() const
{
    std::lock_guard lock(shared_->mutex);
    return shared_->outcome;
}
