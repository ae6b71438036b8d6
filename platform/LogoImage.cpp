#include "platform/LogoImage.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

namespace {
// No logo needs more: a picture declaring more pixels is refused unread.
constexpr qint64 kMaxPixels = 1024 * 1024;
constexpr int kAllocationLimitMB = 8;

bool isLogoFormat(const QByteArray& format)
{
    static const QList<QByteArray> formats = {"png", "ico", "svg", "svgz", "jpeg", "jpg", "gif", "bmp", "webp"};
    return formats.contains(format.toLower());
}

// The reader's allocation limit for one read, the old one again after it.
class AllocationLimit {
public:
    explicit AllocationLimit(int mb) : old_(QImageReader::allocationLimit()) { QImageReader::setAllocationLimit(mb); }
    ~AllocationLimit() { QImageReader::setAllocationLimit(old_); }
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;

private:
    int old_;
};
} // namespace

QByteArray logoPng(const QByteArray& bytes, int size)
{
    QBuffer input;
    input.setData(bytes);
    if (bytes.isEmpty() || !input.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&input);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    if (!isLogoFormat(format))
        return {};
    const QSize declared = reader.size();
    const bool vector = format.startsWith("svg");
    if (vector) {
        // Drawn at the size it is shown: its own size may be anything.
        QSize drawn = declared.isValid() && !declared.isEmpty() ? declared : QSize(size, size);
        reader.setScaledSize(drawn.scaled(size, size, Qt::KeepAspectRatio));
    } else if (!declared.isValid() || qint64(declared.width()) * declared.height() > kMaxPixels) {
        return {};
    }
    QImage image;
    {
        const AllocationLimit limit(kAllocationLimitMB);
        if (!reader.read(&image) || image.isNull())
            return {};
    }
    if (image.width() > size || image.height() > size)
        image = image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QBuffer output;
    output.open(QIODevice::WriteOnly);
    if (!image.convertToFormat(QImage::Format_ARGB32).save(&output, "PNG"))
        return {};
    return output.data();
}
