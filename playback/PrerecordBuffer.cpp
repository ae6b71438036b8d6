#include "playback/PrerecordBuffer.h"

#include <algorithm>
#include <cstring>

namespace {
// Enough to tell any header's frame length (an Ogg page's segment table too).
constexpr qsizetype kHeaderBytes = 27 + 255;
} // namespace

void PrerecordBuffer::begin(StreamKind kind)
{
    clear();
    kind_ = kind;
}

void PrerecordBuffer::clear()
{
    if (!chunks_.empty() && spare_.capacity() == 0)
        spare_ = std::move(chunks_.front());
    chunks_.clear();
    front_ = 0;
    size_ = 0;
    dropped_ = false;
}

qsizetype PrerecordBuffer::reserved() const
{
    qsizetype bytes = spare_.capacity();
    for (const QByteArray& chunk : chunks_)
        bytes += chunk.capacity();
    return bytes;
}

QByteArray& PrerecordBuffer::backWithRoom()
{
    if (chunks_.empty() || chunks_.back().size() == kChunk) {
        QByteArray chunk = std::move(spare_);
        spare_ = QByteArray();
        chunk.resize(0); // keeps its capacity
        chunk.reserve(kChunk);
        chunks_.push_back(std::move(chunk));
    }
    return chunks_.back();
}

void PrerecordBuffer::append(const char* data, qsizetype length)
{
    if (limit_ <= 0 || length <= 0)
        return;
    while (length > 0) {
        QByteArray& back = backWithRoom();
        const qsizetype part = std::min(length, kChunk - back.size());
        back.append(data, part);
        data += part;
        length -= part;
        size_ += part;
    }
    if (size_ > limit_)
        dropOldest();
}

qsizetype PrerecordBuffer::peek(unsigned char* out, qsizetype length) const
{
    qsizetype copied = 0;
    qsizetype skip = front_;
    for (const QByteArray& chunk : chunks_) {
        if (copied == length)
            break;
        const qsizetype part = std::min(length - copied, chunk.size() - skip);
        std::memcpy(out + copied, chunk.constData() + skip, size_t(part));
        copied += part;
        skip = 0;
    }
    return copied;
}

void PrerecordBuffer::dropFront(qsizetype length)
{
    length = std::min(length, size_);
    size_ -= length;
    front_ += length;
    while (!chunks_.empty() && front_ >= chunks_.front().size()) {
        front_ -= chunks_.front().size();
        if (spare_.capacity() == 0)
            spare_ = std::move(chunks_.front());
        chunks_.pop_front();
    }
    if (size_ == 0)
        front_ = 0;
}

void PrerecordBuffer::dropOldest()
{
    dropped_ = true;
    unsigned char header[kHeaderBytes];
    // Whole frames go from the front; where no frame is (a splice in the
    // stream) bytes go one by one until a header comes.
    bool atHeader = true;
    while (size_ > 0) {
        const qsizetype seen = peek(header, std::min(size_, kHeaderBytes));
        const int length = frameLengthAt(kind_, header, seen);
        if (length < 0)
            break; // a header whose frame is not all here yet
        if (length > 0 && size_ <= limit_ && atHeader)
            break;
        atHeader = length > 0;
        dropFront(length > 0 ? length : 1);
    }
}

bool PrerecordBuffer::forEachPiece(const std::function<bool(const char*, qsizetype)>& sink) const
{
    qsizetype skip = front_;
    for (const QByteArray& chunk : chunks_) {
        if (!sink(chunk.constData() + skip, chunk.size() - skip))
            return false;
        skip = 0;
    }
    return true;
}

bool PrerecordBuffer::takeFront(qsizetype most, const std::function<bool(const char*, qsizetype)>& sink)
{
    while (size_ > 0 && most > 0) {
        const QByteArray& chunk = chunks_.front();
        const qsizetype part = std::min(chunk.size() - front_, most);
        if (!sink(chunk.constData() + front_, part))
            return false;
        most -= part;
        dropFront(part);
    }
    return true;
}
