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
    explicit Shared(Recorder& r) : recorder(r) {}

    Recorder& recorder;
    std::atomic<HSTREAM> hstream{0};
    std::atomic<bool> hthread{false};
    std::atomic<bool> ending{false};
    std::atomic<int> volume{10000};

    std::mutex mutex; // guards the fields below
    std::condition_variable threadEnded;
    QPointer<QObject> guard;
    PlayerDisplay* display = nullptr;
    QString playStartText;
    QString outcome;
    QString url;

    // Hands a change of the window to the user-interface thread.
    void post(std::function<void(PlayerDisplay&)> change)
    {
        QPointer<QObject> target;
        PlayerDisplay* shown = nullptr;
        {
            std::lock_guard lock(mutex);
            target = guard;
            shown = display;
        }
        if (!shown)
            return;
        postToUi([target, shown, change = std::move(change)] {
            if (target)
                change(*shown);
        });
    }
    void postSong(const QString& text)
    {
        post([text](PlayerDisplay& d) { d.setSongLine(text); });
    }
    void postState(const QString& text)
    {
        post([text](PlayerDisplay& d) { d.setStateText(text); });
    }
    void postStatus(const QString& text)
    {
        post([text](PlayerDisplay& d) { d.setStatusText(text); });
    }
    void readmeta(const char* metadata)
    {
        if (!metadata)
            return;
        if (std::optional<QString> title = recorder.readmeta(QByteArray(metadata)))
            postSong(*title);
    }
};

namespace {
using Shared = StreamPlayer::Shared;
constexpr DWORD kNoPosition = 0xFFFFFFFFu;
constexpr int kBufferedPercent = 75;
constexpr auto kPoll = std::chrono::milliseconds(50);
constexpr auto kShutdownWait = std::chrono::seconds(3);

bool isStatusLine(const char* line)
{
    return std::strncmp(line, "HTTP/", 5) == 0 || std::strncmp(line, "ICY ", 4) == 0;
}

void downloadproc(const void* buffer, DWORD length, void* user)
{
    auto* shared = static_cast<Shared*>(user);
    if (length == 0 && buffer) {
        // The engine passes the answer's header lines too; only the status line is shown.
        const char* line = static_cast<const char*>(buffer);
        if (isStatusLine(line))
            shared->postStatus(ptrtostring(line));
        return;
    }
    if (std::optional<QString> notice = shared->recorder.downloadproc(buffer, length))
        shared->post([text = *notice](PlayerDisplay& d) { d.recordingStopped(text); });
}

void metasync(HSYNC, DWORD, uintptr_t data, void* user)
{
    static_cast<Shared*>(user)->readmeta(reinterpret_cast<const char*>(data));
}

void showHeaders(Shared& shared, const char* tags)
{
    if (!tags)
        return;
    for (const char* entry = tags; *entry; entry += std::strlen(entry) + 1) {
        const QByteArray line(entry);
        if (line.startsWith("icy-name:"))
            shared.postState(ptrtostring(entry + 9));
        else if (line.startsWith("icy-br:"))
            shared.postStatus(QStringLiteral("bitrate: ") + ptrtostring(entry + 7));
    }
}

// The error box of a stream that does not open; the thread waits for the
// user's answer (or the shutdown).
void reportOpenFailure(const QString& message)
{
    waitOnUi([message](std::function<void()> answered) {
        showMessage(message, QStringLiteral("Error"), MessageIcon::Exclamation);
        answered();
    });
}

// Fills the buffer; false when the stream went away meanwhile.
bool buffer(Shared& shared, const AudioLibrary& engine, HSTREAM stream)
{
    for (;;) {
        if (shared.ending)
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
        shared.postState(QStringLiteral("buffering... %1%").arg(progress));
        std::this_thread::sleep_for(kPoll);
    }
}

QString playerthread(Shared& shared, const QString& url)
{
    AudioLibrary& engine = audioLibrary();
    QString playStart;
    {
        std::lock_guard lock(shared.mutex);
        playStart = shared.playStartText;
    }
    shared.postSong(playStart);
    shared.postStatus(QString());
    if (!engine.isLoaded() || shared.ending) {
        shared.postSong(QStringLiteral("not playing"));
        return QStringLiteral("failed");
    }
    engine.BASS_StreamFree(shared.hstream.exchange(0));
    shared.recorder.beginStream();

    const QByteArray address = url.toUtf8();
    const HSTREAM stream =
        engine.BASS_StreamCreateURL(address.constData(), 0, BASS_STREAM_STATUS, &downloadproc, &shared);
    if (!stream) {
        const QString message = bassErrorText(QStringLiteral("Can't play the stream"), engine.errorCode());
        shared.postSong(QStringLiteral("not playing"));
        reportOpenFailure(message);
        return QStringLiteral("failed");
    }
    traceEvent("stream-opened");
    shared.hstream = stream;
    if (shared.ending) {
        // The shutdown began while the stream opened and has already released the old one.
        engine.BASS_StreamFree(shared.hstream.exchange(0));
        return QStringLiteral("ended");
    }
    if (!buffer(shared, engine, stream))
        return QStringLiteral("ended");
    traceEvent("stream-buffered");

    showHeaders(shared, engine.BASS_ChannelGetTags(stream, BASS_TAG_ICY));
    shared.readmeta(engine.BASS_ChannelGetTags(stream, BASS_TAG_META));
    engine.BASS_ChannelSetSync(stream, BASS_SYNC_META, 0, &metasync, &shared);

    BASS_CHANNELINFO info{};
    if (engine.BASS_ChannelGetInfo(stream, &info)) {
        const QString format = getformatname(info.ctype).toLower();
        shared.post([format](PlayerDisplay& d) { d.setFormatText(format); });
    }
    engine.BASS_ChannelSetAttributes(stream, -1, shared.volume, -101);
    if (shared.ending)
        return QStringLiteral("ended");
    engine.BASS_ChannelPlay(stream, 0);
    traceEvent("playback-started");
    return QStringLiteral("played");
}
} // namespace

StreamPlayer::StreamPlayer(Recorder& recorder) : shared_(std::make_shared<Shared>(recorder)) {}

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

bool StreamPlayer::isStarting() const
{
    return shared_->hthread;
}

bool StreamPlayer::start(const QString& url)
{
    if (shared_->ending || shared_->hthread.exchange(true))
        return false;
    if (thread_.joinable())
        thread_.join(); // the last thread has cleared its marker: it is returning
    {
        std::lock_guard lock(shared_->mutex);
        shared_->url = url;
    }
    thread_ = std::thread([shared = shared_, url] {
        const QString outcome = playerthread(*shared, url);
        std::lock_guard lock(shared->mutex);
        shared->outcome = outcome;
        shared->hthread = false;
        shared->threadEnded.notify_all();
    });
    return true;
}

void StreamPlayer::stop()
{
    const HSTREAM stream = shared_->hstream;
    if (stream && audioLibrary().isLoaded())
        audioLibrary().BASS_ChannelStop(stream);
}

void StreamPlayer::setVolume(int volume)
{
    shared_->volume = volume;
    const HSTREAM stream = shared_->hstream;
    if (stream && audioLibrary().isLoaded())
        audioLibrary().BASS_ChannelSetAttributes(stream, -1, volume, -101);
}

void StreamPlayer::shutdown()
{
    shared_->ending = true;
    const HSTREAM stream = shared_->hstream.exchange(0);
    if (stream && audioLibrary().isLoaded()) {
        audioLibrary().BASS_ChannelStop(stream);
        audioLibrary().BASS_StreamFree(stream); // waits for running callbacks; none waits for us
    }
    shared_->recorder.close();
    if (!thread_.joinable())
        return;
    {
        // A thread still connecting ends when its engine calls fail; one that
        // does not end in time is left to finish on its own state.
        std::unique_lock lock(shared_->mutex);
        shared_->threadEnded.wait_for(lock, kShutdownWait, [this] { return !shared_->hthread; });
    }
    if (shared_->hthread)
        thread_.detach();
    else
        thread_.join();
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
