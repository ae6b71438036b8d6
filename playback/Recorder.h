#pragma once
// The stream recorder: every downloaded block of the playing stream goes
// into a file named after the current song title, one file per title, each
// beginning at a frame header. The engine calls it on its download thread,
// titles come from the player thread and the engine's sync thread, and the
// user-interface thread switches it: one lock, the recorder's lock, guards
// its state.

#include "playback/FileIo.h"
#include "playback/FrameSync.h"
#include "playback/PrerecordBuffer.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <atomic>
#include <mutex>
#include <optional>

class Recorder {
public:
    // The folder the files go to; made when the first file opens.
    void setFolder(const QString& folder);
    QString folder() const;
    // The station playing: a recording without a title is named after it
    // and the time it began (now, unless a test sets the clock).
    void setStation(const QString& station);
    void setClock(std::function<QDateTime()> now);
    // The station's address, for the tag of the files.
    void setAddress(const QString& address);

    void setRecording(bool on) { recording_.store(on, std::memory_order_release); }
    bool recording() const { return recording_.load(std::memory_order_acquire); }

    // A new stream begins: its format and bitrate are found anew.
    void beginStream();
    // The stream's bitrate as its server tells it (icy-br, kbit/s); a file's
    // audio length is its bytes against it.
    void setBitrate(const QByteArray& icyBr);
    // Files whose audio is shorter than this are removed when their title
    // ends (0: all are kept; an unknown bitrate keeps the file too).
    void setMinimumSeconds(int seconds);
    // While Record is off, up to this many seconds of the current title are
    // kept, so that Record pressed during a song writes it from its first
    // frame (0: none; the player sets site.cfg's prerecord).
    void setPrerecordSeconds(int seconds);

    // The stream's headers promise no titles: unless it has named one
    // already, it records into one file named after the station and the
    // time it began.
    void streamWithoutTitles();

    // A metadata text. Returns the title to show when it names one; a title
    // that differs from the last one makes the next block start a new file.
    std::optional<QString> readmeta(const QByteArray& metadata);

    // One block of the download: length bytes (buffer null: the download
    // ended). Returns a notice for the player window when recording had to
    // stop (the file could not be opened or written); recording is then off.
    std::optional<QString> downloadproc(const void* buffer, qint64 length);

    // Closes the file (shutdown).
    void close();

    // The file being written; empty when none (tests).
    QString openFileName() const;
    // Hears the path of each file the recorder opens and an empty path when
    // it closes it, on the thread that did so and under the recorder's lock:
    // the listener only hands it on and never waits.
    void setFileListener(std::function<void(const QString& path)> listener);

private:
    std::optional<QString> fail(const QString& notice);
    std::optional<QString> writeFailed();
    std::optional<QString> openAndWrite(const QByteArray& audio);
    // Opens the title's file and writes its tag; a file of kept audio that
    // is not the title's start says so in its name.
    std::optional<QString> openFile(bool partial);
    // Opens the file for the kept audio, which goes out from there a slice
    // per block, the live bytes behind it: the lock is never held for long.
    std::optional<QString> writeKept();
    // Audio for the open file: written, or queued behind what is still to go.
    std::optional<QString> writeAudio(const char* data, qint64 length);
    // Writes up to most bytes of the backlog; a failure stops recording and
    // keeps its notice for the block's answer.
    void drainBacklog(qsizetype most);
    std::optional<QString> take(const char* data, qint64 length);
    // The path without extension: folder and title, else station and time.
    QString fileBase() const;
    // A new file under the first free name (base, base (2), ...).
    bool openNewFile(const QString& base, QString* path);
    // Keeps a block while Record is off; a null one (the download ended) empties the buffer.
    void keep(const char* data, qint64 length);
    // What is kept from now on starts at the next frame header; fromTitleStart:
    // that header is the title's first.
    void restartKeeping(bool fromTitleStart);
    void dropKept();
    qsizetype prerecordBytes() const;
    // The tag an MP3 or AAC file begins with; empty for Ogg.
    QByteArray fileTag() const;
    // The block after a title change: up to the next frame header it ends
    // the old title's file, from there it begins the new one's.
    std::optional<QString> cutAt(const char* data, qint64 length);
    // Closes the current file; one this run made that is too short goes.
    void finishFile();
    bool tooShort() const;
    // The file this run writes now (empty: none), told to the listener.
    void setOpenPath(const QString& path);

    mutable std::mutex mutex_; // the recorder's lock
    std::atomic<bool> recording_{false};
    QString folder_;
    QString songtitle_;
    QString lasttitle_;
    QString recordname_; // the cleaned title; empty: none to name a file after
    QString station_;
    QString address_;
    std::function<QDateTime()> now_ = [] { return QDateTime::currentDateTime(); };
    bool titleSeen_ = false;
    bool recordopen_ = false;
    bool recordfailed_ = false;
    bool framesync_ = false;
    bool downloadEnded_ = false; // the current title's file was closed by the end of a download
    FrameSync sync_;
    clsFileIo file_;
    int kbps_ = 0;
    int minimumSeconds_ = 0;
    int prerecordSeconds_ = 0;
    int headerKbps_ = 0;          // the bitrate the stream's first frame header tells
    PrerecordBuffer kept_;
    PrerecordBuffer backlog_;     // audio for the open file not written yet, in order
    std::optional<QString> lateNotice_; // a failure found while finishing a file
    bool keptSynced_ = false;     // kept_ holds audio from a frame header on
    bool keptFromTitleStart_ = false;
    bool streamTitled_ = false;   // this stream named a title
    bool recordingSeen_ = false;  // the last block found Record on
    bool cutPending_ = false;     // a new title came: the old file takes bytes up to the next header
    std::function<void(const QString&)> fileListener_;
    QString createdPath_; // the file this run created and writes now
    qint64 written_ = 0;  // audio bytes in it
};

// The folder of recordings: site.cfg's "recordings", else the desktop's
// music folder followed by "/Tunelark".
QString recordingsFolder();
