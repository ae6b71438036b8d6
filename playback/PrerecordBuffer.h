#pragma once
// The current title's audio kept in memory while Record is off, so that
// Record pressed during a song can write it from its first frame. It holds
// at most its limit: when full, the oldest frames go, whole, so that what
// is kept still begins at a frame header. The bytes are copied once, into
// chunks of a fixed size that are used again.

#include "playback/FrameSync.h"

#include <QByteArray>
#include <deque>
#include <functional>

class PrerecordBuffer {
public:
    // Empties the buffer; what is appended next begins at a header of kind.
    void begin(StreamKind kind);
    void clear();
    void setLimit(qsizetype bytes) { limit_ = bytes; }
    qsizetype limit() const { return limit_; }

    // Audio that follows what is kept.
    void append(const char* data, qsizetype length);

    bool isEmpty() const { return size_ == 0; }
    qsizetype size() const { return size_; }
    // Old audio had to go since begin(): what is kept is not the title's start.
    bool dropped() const { return dropped_; }
    // The memory the chunks take (the spare one too).
    qsizetype reserved() const;

    // Hands the kept audio on in order, piece by piece, until sink says no.
    bool forEachPiece(const std::function<bool(const char*, qsizetype)>& sink) const;
    // Hands on up to most bytes from the front, piece by piece, and lets
    // them go; false when sink said no (that piece stays).
    bool takeFront(qsizetype most, const std::function<bool(const char*, qsizetype)>& sink);

private:
    // Copies up to length bytes from the front.
    qsizetype peek(unsigned char* out, qsizetype length) const;
    void dropFront(qsizetype length);
    void dropOldest();
    QByteArray& backWithRoom();

    static constexpr qsizetype kChunk = 64 * 1024;
    std::deque<QByteArray> chunks_;
    QByteArray spare_;   // a chunk that went, kept for the next one
    qsizetype front_ = 0; // bytes of the first chunk that went already
    qsizetype size_ = 0;
    qsizetype limit_ = 0;
    bool dropped_ = false;
    StreamKind kind_ = StreamKind::Unknown;
};
