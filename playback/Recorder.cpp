#include "playback/Recorder.h"

#include "core/SiteConfig.h"
#include "playback/Id3Tag.h"
#include "playback/StreamText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <limits>

namespace {
// Room left in a 255-byte name for " (999)" and the extension.
constexpr int kNameBytes = 245;
constexpr int kMaxNumber = 999;
// What the buffer of a stream whose bitrate nothing tells is sized for.
constexpr int kAssumedKbps = 320;
// No stream the recorder takes is richer than CD audio: a server's claim of
// more would let the kept audio grow with the stream.
constexpr int kMostKbps = 1411;
// Kept audio written into a new file per block, behind the lock.
constexpr qsizetype kBacklogSlice = 1024 * 1024;
} // namespace

QString recordingsFolder()
{
    const QString configured = siteConfig().values.value(QStringLiteral("recordings")).trimmed();
    if (!configured.isEmpty())
        return configured;
    QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    if (music.isEmpty())
        music = QDir::homePath() + QStringLiteral("/Music");
    return music + QStringLiteral("/Tunelark");
}

void Recorder::setFolder(const QString& folder)
{
    std::lock_guard lock(mutex_);
    folder_ = folder;
}

void Recorder::setStation(const QString& station)
{
    std::lock_guard lock(mutex_);
    station_ = station;
}

void Recorder::setAddress(const QString& address)
{
    std::lock_guard lock(mutex_);
    address_ = address;
}

void Recorder::setClock(std::function<QDateTime()> now)
{
    std::lock_guard lock(mutex_);
    now_ = std::move(now);
}

QString Recorder::folder() const
{
    std::lock_guard lock(mutex_);
    return folder_;
}

void Recorder::beginStream()
{
    // A file still open for the same title goes on, from the new stream's
    // first frame header: its first bytes may start mid-frame.
    std::lock_guard lock(mutex_);
    if (cutPending_)
        finishFile(); // another stream cannot end the old title's frame
    sync_.resetStream();
    framesync_ = false;
    kbps_ = 0;
    headerKbps_ = 0;
    streamTitled_ = false;
    restartKeeping(false);
}

void Recorder::setBitrate(const QByteArray& icyBr)
{
    // Some servers send several rates ("128,64"): the first is the stream's.
    const int kbps = icyBr.split(',').value(0).trimmed().toInt();
    std::lock_guard lock(mutex_);
    kbps_ = kbps > 0 ? kbps : 0;
}

void Recorder::setMinimumSeconds(int seconds)
{
    std::lock_guard lock(mutex_);
    minimumSeconds_ = seconds > 0 ? seconds : 0;
}

void Recorder::setPrerecordSeconds(int seconds)
{
    std::lock_guard lock(mutex_);
    prerecordSeconds_ = seconds > 0 ? seconds : 0;
    if (prerecordSeconds_ == 0)
        restartKeeping(false);
}

qsizetype Recorder::prerecordBytes() const
{
    const int kbps = kbps_ > 0 ? kbps_ : (headerKbps_ > 0 ? headerKbps_ : kAssumedKbps);
    return qsizetype(prerecordSeconds_) * std::min(kbps, kMostKbps) * 1000 / 8;
}

void Recorder::restartKeeping(bool fromTitleStart)
{
    kept_.clear();
    keptSynced_ = false;
    keptFromTitleStart_ = fromTitleStart;
    sync_.resetFile();
}

void Recorder::dropKept()
{
    if (keptSynced_ || !kept_.isEmpty())
        restartKeeping(false);
}

void Recorder::keep(const char* data, qint64 length)
{
    if (prerecordSeconds_ <= 0)
        return;
    if (!data) {
        restartKeeping(false);
        return;
    }
    if (length <= 0)
        return;
    kept_.setLimit(prerecordBytes());
    if (keptSynced_) {
        kept_.append(data, length);
        return;
    }
    const std::optional<QByteArray> audio = sync_.feed(data, length);
    if (!audio)
        return;
    keptSynced_ = true;
    const auto* header = reinterpret_cast<const unsigned char*>(audio->constData());
    if (headerKbps_ == 0)
        headerKbps_ = headerKbps(sync_.kind(), header, audio->size());
    kept_.begin(sync_.kind());
    kept_.setLimit(prerecordBytes());
    kept_.append(audio->constData(), audio->size());
}

bool Recorder::tooShort() const
{
    if (minimumSeconds_ <= 0 || kbps_ <= 0)
        return false;
    return written_ * 8 < qint64(minimumSeconds_) * kbps_ * 1000;
}

std::optional<QString> Recorder::cutAt(const char* data, qint64 length)
{
    QByteArray tail;
    const std::optional<QByteArray> audio = sync_.feed(data, length, &tail);
    if (!tail.isEmpty()) {
        if (std::optional<QString> notice = writeAudio(tail.constData(), tail.size()))
            return notice;
    }
    if (!audio)
        return std::nullopt;
    finishFile();
    if (lateNotice_)
        return std::exchange(lateNotice_, std::nullopt);
    recordopen_ = true;
    recordfailed_ = false;
    return openAndWrite(*audio);
}

std::optional<QString> Recorder::writeAudio(const char* data, qint64 length)
{
    if (!backlog_.isEmpty()) {
        backlog_.append(data, length);
        return std::nullopt;
    }
    if (!file_.WriteBytes(data, length))
        return writeFailed();
    written_ += length;
    return std::nullopt;
}

void Recorder::drainBacklog(qsizetype most)
{
    const bool written = backlog_.takeFront(most, [this](const char* data, qsizetype length) {
        if (!file_.WriteBytes(data, length))
            return false;
        written_ += length;
        return true;
    });
    if (!written)
        lateNotice_ = writeFailed();
}

void Recorder::finishFile()
{
    cutPending_ = false;
    if (!backlog_.isEmpty())
        drainBacklog(std::numeric_limits<qsizetype>::max()); // the file gets all its audio
    const bool remove = !createdPath_.isEmpty() && tooShort();
    file_.CloseFile();
    if (remove)
        QFile::remove(createdPath_);
    setOpenPath(QString());
    written_ = 0;
}

void Recorder::setOpenPath(const QString& path)
{
    if (path == createdPath_)
        return;
    createdPath_ = path;
    if (fileListener_)
        fileListener_(path);
}

void Recorder::setFileListener(std::function<void(const QString& path)> listener)
{
    std::lock_guard lock(mutex_);
    fileListener_ = std::move(listener);
}

void Recorder::streamWithoutTitles()
{
    std::lock_guard lock(mutex_);
    // A live-streaming station tells no titles in its headers, yet its
    // playlist or tags may already have named one.
    if (streamTitled_)
        return;
    songtitle_.clear();
    lasttitle_.clear();
    recordname_.clear();
    titleSeen_ = true;
    recordopen_ = false;
    downloadEnded_ = false;
    framesync_ = false;
    cutPending_ = false; // the next block begins a file of this stream's own
    keptFromTitleStart_ = true; // what is kept began with the stream
}

std::optional<QString> Recorder::readmeta(const QByteArray& metadata)
{
    std::optional<QString> title = streamTitle(metadata);
    if (!title)
        return std::nullopt;
    std::lock_guard lock(mutex_);
    songtitle_ = *title;
    if (!titleSeen_ || *title != lasttitle_) {
        lasttitle_ = *title;
        recordopen_ = false;
        downloadEnded_ = false;
        // The stream's first title began before it: what came so far is its.
        if (streamTitled_)
            restartKeeping(true);
        // The new title begins at the next frame header; the bytes up to it
        // end the old title's last frame, in its file.
        if (file_.isOpen() && framesync_) {
            cutPending_ = true;
            sync_.resetFile();
        }
        framesync_ = false;
    }
    titleSeen_ = true;
    streamTitled_ = true;
    recordname_ = cleanfilename(*title, kNameBytes).trimmed();
    return withoutControlCharacters(*title);
}

std::optional<QString> Recorder::downloadproc(const void* buffer, qint64 length)
{
    std::lock_guard lock(mutex_);
    std::optional<QString> notice = take(static_cast<const char*>(buffer), length);
    if (!backlog_.isEmpty())
        drainBacklog(kBacklogSlice);
    return notice ? notice : std::exchange(lateNotice_, std::nullopt);
}

std::optional<QString> Recorder::take(const char* buffer, qint64 length)
{
    if (!recording()) {
        if (std::exchange(recordingSeen_, false))
            restartKeeping(false); // the rest of the title only
        recordopen_ = false;
        downloadEnded_ = false;
        finishFile();
        keep(buffer, length);
        return std::nullopt;
    }
    recordingSeen_ = true;
    if (!titleSeen_) {
        dropKept();
        return std::nullopt; // no title yet: no file name
    }
    if (!buffer) {
        dropKept();
        finishFile();
        framesync_ = false;
        downloadEnded_ = recordopen_; // that file is complete: nothing more until the title changes
        return std::nullopt;
    }
    if (downloadEnded_)
        return std::nullopt;
    if (cutPending_)
        return cutAt(buffer, length);
    if (!recordopen_) {
        recordopen_ = true;
        recordfailed_ = false;
        finishFile();
        framesync_ = false;
        if (keptSynced_ && !kept_.isEmpty()) {
            std::optional<QString> notice = writeKept();
            dropKept();
            if (notice)
                return notice;
        } else {
            dropKept();
            sync_.resetFile();
        }
    }
    if (recordfailed_ || length <= 0)
        return std::nullopt;
    if (framesync_)
        return writeAudio(buffer, length);
    std::optional<QByteArray> audio = sync_.feed(buffer, length);
    return audio ? openAndWrite(*audio) : std::nullopt;
}

QString Recorder::fileBase() const
{
    if (!recordname_.isEmpty())
        return folder_ + u'/' + recordname_;
    // No title to name it after: the station and when the recording began.
    const QString time = now_().toString(QStringLiteral("yyyy-MM-dd HH.mm"));
    const QString station = cleanfilename(station_, kNameBytes - int(time.size()) - 1).trimmed();
    return folder_ + u'/' + (station.isEmpty() ? time : station + u' ' + time);
}

bool Recorder::openNewFile(const QString& base, QString* path)
{
    const QString ext = recordingExtension(sync_.kind());
    for (int number = 1; number <= kMaxNumber; ++number) {
        *path = number == 1 ? base + ext : QStringLiteral("%1 (%2)%3").arg(base).arg(number).arg(ext);
        if (file_.OpenFile(*path))
            return true;
        if (!file_.nameTaken())
            return false;
    }
    *path = base + ext;
    return false;
}

QByteArray Recorder::fileTag() const
{
    const StreamKind kind = sync_.kind();
    if (kind != StreamKind::Mpeg && kind != StreamKind::Adts)
        return {}; // Ogg carries its own comments
    return id3v2Tag({withoutControlCharacters(songtitle_), station_, now_().date(), address_});
}

std::optional<QString> Recorder::openFile(bool partial)
{
    const QString base = fileBase() + (partial ? QStringLiteral(" (part)") : QString());
    QString path = base + recordingExtension(sync_.kind());
    if (!QDir().mkpath(folder_)) {
        const bool file = QFileInfo(folder_).exists() && !QFileInfo(folder_).isDir();
        return fail(QStringLiteral("Recording stopped: cannot create %1 (%2)")
                        .arg(path, file ? QStringLiteral("%1 is not a folder").arg(folder_)
                                        : QStringLiteral("the folder cannot be made")));
    }
    if (!openNewFile(base, &path))
        return fail(QStringLiteral("Recording stopped: cannot create %1 (%2)").arg(path, file_.lastError()));
    setOpenPath(path);
    written_ = 0;
    const QByteArray tag = fileTag();
    if (!tag.isEmpty() && !file_.WriteBytes(tag.constData(), tag.size()))
        return writeFailed();
    return std::nullopt;
}

std::optional<QString> Recorder::openAndWrite(const QByteArray& audio)
{
    if (!file_.isOpen()) {
        if (std::optional<QString> notice = openFile(false))
            return notice;
    }
    framesync_ = true;
    return writeAudio(audio.constData(), audio.size());
}

std::optional<QString> Recorder::writeKept()
{
    if (std::optional<QString> notice = openFile(!keptFromTitleStart_ || kept_.dropped()))
        return notice;
    framesync_ = true;
    backlog_ = std::move(kept_);
    backlog_.setLimit(std::numeric_limits<qsizetype>::max());
    kept_ = PrerecordBuffer();
    return std::nullopt;
}

std::optional<QString> Recorder::writeFailed()
{
    return fail(QStringLiteral("Recording stopped: writing %1 failed (%2)").arg(createdPath_, file_.lastError()));
}

std::optional<QString> Recorder::fail(const QString& notice)
{
    file_.CloseFile();
    cutPending_ = false;
    backlog_.clear();
    setOpenPath(QString());
    written_ = 0;
    recordfailed_ = true;
    framesync_ = false;
    recording_.store(false, std::memory_order_release);
    return notice;
}

void Recorder::close()
{
    std::lock_guard lock(mutex_);
    finishFile();
    framesync_ = false;
}

QString Recorder::openFileName() const
{
    std::lock_guard lock(mutex_);
    return file_.isOpen() ? createdPath_ : QString();
}
