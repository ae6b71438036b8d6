#include "directory/StationLogos.h"

#include "platform/BackgroundDownload.h"
#include "platform/LogoImage.h"

StationLogos::StationLogos(LogoCache& cache, BackgroundDownload& download, QObject* parent)
    : QObject(parent), cache_(cache), download_(download)
{
}

void StationLogos::want(const QString& address, const QString& logoUrl)
{
    if (address.isEmpty() || logoUrl.trimmed().isEmpty() || asked_.contains(address) || !fileFor(address).isEmpty())
        return;
    asked_.insert(address);
    download_.fetch(logoUrl.trimmed(), LogoCache::kMaxFileBytes,
                    [this, address](bool ok, const QByteArray& body) { arrived(address, ok, body); });
}

void StationLogos::arrived(const QString& address, bool ok, const QByteArray& body)
{
    const QByteArray png = ok ? logoPng(body) : QByteArray();
    if (png.isEmpty() || !cache_.store(address, png)) {
        emit logoDropped(address);
        return;
    }
    emit logoReady(address, cache_.fileFor(address));
}
