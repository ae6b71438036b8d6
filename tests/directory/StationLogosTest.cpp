// Station logos fetched from a fixture server on 127.0.0.1: good pictures are
// kept small in the cache, broken and hostile answers are dropped without a
// word, each station is fetched once, and the cache keeps to its total.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>

#include "core/LogoCache.h"
#include "directory/StationLogos.h"
#include "platform/BackgroundDownload.h"
#include "platform/LogoImage.h"
#include "tests/support/FixtureHttpServer.h"

namespace {
QByteArray encoded(const QImage& image, const char* format)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    return writer.write(image) ? buffer.data() : QByteArray();
}

// A picture with detail, so that its PNG is not tiny and a cut shows.
QImage noisyImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    quint32 seed = 12345;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            seed = seed * 1103515245u + 12345u;
            image.setPixel(x, y, 0xff000000u | (seed >> 8));
        }
    }
    return image;
}

quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray pngChunk(const char* type, const QByteArray& data)
{
    QByteArray chunk(4, '\0');
    qToBigEndian(quint32(data.size()), chunk.data());
    const QByteArray body = QByteArray(type) + data;
    QByteArray crc(4, '\0');
    qToBigEndian(crc32(body), crc.data());
    return chunk + body + crc;
}

// A PNG of width × height one-bit pixels, all of its rows there: a few
// kilobytes that would decode to a huge picture.
QByteArray bombPng(quint32 width, quint32 height, bool wholeRows)
{
    QByteArray header(13, '\0');
    qToBigEndian(width, header.data());
    qToBigEndian(height, header.data() + 4);
    header[8] = 1; // bit depth
    header[9] = 0; // grey
    const qsizetype row = qsizetype(width + 7) / 8 + 1;
    const QByteArray raw(wholeRows ? row * qsizetype(height) : row * 16, '\0');
    const QByteArray zlib = qCompress(raw, 9).mid(4); // without Qt's length prefix
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", zlib)
        + pngChunk("IEND", {});
}

bool pumpUntil(const std::function<bool()>& done, int ms = 30000)
{
    const QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return done();
}

QString station(const QString& name)
{
    return QStringLiteral("http://127.0.0.1:9/%1.pls").arg(name);
}
} // namespace

TEST(StationLogos, PicturesAreKeptSmallAndBrokenOrHostileAnswersAreDropped)
{
    QTemporaryDir dir;
    FixtureHttpServer server;
    const QByteArray png = encoded(noisyImage(48), "png");
    const bool svgReadable = QImageReader::supportedImageFormats().contains("svg");
    struct Case {
        QString name;
        QByteArray body;
        bool kept;
        QByteArray contentType = "image/png";
    };
    const std::vector<Case> cases = {
        {"png", png, true},
        {"ico", encoded(noisyImage(32), "ico"), true, "image/x-icon"},
        {"svg", "<svg xmlns='http://www.w3.org/2000/svg' width='400' height='200'><rect width='400' height='200' "
                "fill='red'/></svg>", svgReadable, "image/svg+xml"},
        {"huge", QByteArray(50 * 1024 * 1024, 'x'), false},
        {"bomb", bombPng(100000, 100000, false), false},
        {"truncated", encoded(noisyImage(64), "png").left(6000), false},
        {"html", "<!DOCTYPE html><html><body>Not found</body></html>", false, "text/html"},
        {"nothing", QByteArray(), false},
    };
    ASSERT_FALSE(cases[1].body.isEmpty()) << "Qt's ICO writer";
    for (const Case& c : cases) {
        FixtureHttpServer::Route route{c.body};
        route.contentType = c.contentType;
        server.setRoute(u'/' + c.name, route);
    }

    LogoCache cache(dir.filePath(QStringLiteral("logos")));
    BackgroundDownload download(20);
    StationLogos logos(cache, download);
    QSet<QString> kept;
    QSet<QString> dropped;
    QObject::connect(&logos, &StationLogos::logoReady, [&](const QString& address, const QString&) { kept << address; });
    QObject::connect(&logos, &StationLogos::logoDropped, [&](const QString& address) { dropped << address; });
    for (const Case& c : cases)
        logos.want(station(c.name), server.baseAddress() + u'/' + c.name);
    logos.want(station(QStringLiteral("ftp")), QStringLiteral("ftp://127.0.0.1/logo.png"));
    ASSERT_TRUE(pumpUntil([&] { return kept.size() + dropped.size() == qsizetype(cases.size()) + 1; }));

    for (const Case& c : cases) {
        const QString file = cache.fileFor(station(c.name));
        EXPECT_EQ(kept.contains(station(c.name)), c.kept) << c.name.toStdString();
        EXPECT_EQ(!file.isEmpty(), c.kept) << c.name.toStdString();
        if (!c.kept)
            continue;
        const QImage shown(file);
        EXPECT_FALSE(shown.isNull()) << c.name.toStdString();
        EXPECT_LE(std::max(shown.width(), shown.height()), kLogoPixels) << c.name.toStdString();
        EXPECT_LE(QFileInfo(file).size(), LogoCache::kMaxFileBytes);
    }
    EXPECT_TRUE(dropped.contains(station(QStringLiteral("ftp"))));

    // Once: neither a kept nor a dropped logo is asked for again.
    const qsizetype requests = server.requests().size();
    for (const Case& c : cases)
        logos.want(station(c.name), server.baseAddress() + u'/' + c.name);
    EXPECT_EQ(download.pending(), 0);
    EXPECT_EQ(server.requests().size(), requests);
    // The next run sees the kept ones.
    EXPECT_FALSE(LogoCache(cache.folder()).fileFor(station(QStringLiteral("png"))).isEmpty());
}

TEST(StationLogos, ADecompressionBombIsRefusedBeforeItIsDecoded)
{
    // Whole, and small enough for a download: 400 megapixels in about 50 KB.
    const QByteArray bomb = bombPng(20000, 20000, true);
    ASSERT_LT(bomb.size(), LogoCache::kMaxFileBytes);
    EXPECT_TRUE(logoPng(bomb).isEmpty());
    EXPECT_TRUE(logoPng(bombPng(1, 1, true)).size() > 0) << "the same file at a sane size is a picture";
}

TEST(StationLogos, TheCacheDropsTheOldestBeyondItsTotal)
{
    QTemporaryDir dir;
    const QByteArray png = encoded(noisyImage(20), "png");
    LogoCache cache(dir.filePath(QStringLiteral("logos")), 3 * png.size());
    const QDateTime start = QDateTime::currentDateTime().addDays(-1);
    const QStringList names{"a", "b", "c", "d"};
    for (qsizetype i = 0; i < names.size(); ++i) {
        ASSERT_TRUE(cache.store(station(names[i]), png));
        QFile file(cache.fileFor(station(names[i])));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Distinct ages, whatever the file system's clock resolution.
        ASSERT_TRUE(file.setFileTime(start.addSecs(i * 60), QFileDevice::FileModificationTime));
    }
    EXPECT_TRUE(cache.fileFor(station("a")).isEmpty());
    for (const char* name : {"b", "c", "d"})
        EXPECT_FALSE(cache.fileFor(station(name)).isEmpty()) << name;
    EXPECT_FALSE(cache.store(station("big"), QByteArray(LogoCache::kMaxFileBytes + 1, 'x')));
}
