#include "playback/Recorder.h"

#include "core/SiteConfig.h"
#include "playback/StreamText.h"

#include <QDir>
#include <QStandardPaths>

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
    sync_.resetStream();
    framesync_ = false;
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
        framesync_ = false;
        recordopen_ = false;
        downloadEnded_ = false;
    }
    titleSeen_ = true;
    recordbase_ = folder_ + u'/' + cleanfilename(*title);
    return withoutControlCharacters(*title);
}

std::optional<QString> Recorder::downloadproc(const void* buffer, qint64 length)
{
    std::lock_guard lock(mutex_);
    if (!recording()) {
        recordopen_ = false;
        downloadEnded_ = false;
        file_.CloseFile();
        return std::nullopt;
    }
    if (!titleSeen_)
        return std::nullopt; // no title yet: no file name
    if (!buffer) {
        file_.CloseFile();
        framesync_ = false;
        downloadEnded_ = recordopen_; // that file is complete: nothing more until the title changes
        return std::nullopt;
    }
    if (downloadEnded_)
        return std::nullopt;
    if (!recordopen_) {
        recordopen_ = true;
        recordfailed_ = false;
        file_.CloseFile();
        sync_.resetFile();
        framesync_ = false;
    }
    if (recordfailed_ || length <= 0)
        return std::nullopt;
    if (framesync_) {
        if (!file_.WriteBytes(buffer, length))
            return fail(false, file_.fileName());
        return std::nullopt;
    }
    std::optional<QByteArray> audio = sync_.feed(static_cast<const char*>(buffer), length);
    return audio ? openAndWrite(*audio) : std::nullopt;
}

std::optional<QString> Recorder::openAndWrite(const QByteArray& audio)
{
    const QString path = file_.isOpen() ? file_.fileName() : recordbase_ + recordingExtension(sync_.kind());
    if (!file_.isOpen() && (!QDir().mkpath(folder_) || !file_.OpenFile(path)))
        return fail(true, path);
    framesync_ = true;
    if (!file_.WriteBytes(audio.constData(), audio.size()))
        return fail(false, path);
    return std::nullopt;
}

std::optional<QString> Recorder::fail(bool opening, const QString& path)
{
    file_.CloseFile();
    recordfailed_ = true;
    framesync_ = false;
    recording_.store(false, std::memory_order_release);
    return opening ? QStringLiteral("Recording stopped: cannot create %1").arg(path)
                   : QStringLiteral("Recording stopped: writing %1 failed").arg(path);
}

void Recorder::close()
{
    std::lock_guard lock(mutex_);
    file_.CloseFile();
    framesync_ = false;
}

QString Recorder::openFileName() const
{
    std::lock_guard lock(mutex_);
    return file_.fileName();
}
