#pragma once
// The logos of the directory's stations: the source names a picture for a
// station (radio-browser's favicon); it is fetched in the background once,
// made a small PNG (platform/LogoImage) and kept in the logo cache. A
// picture that cannot be fetched or read is dropped without a word, and not
// asked for again in this run.

#include <QObject>
#include <QSet>
#include <QString>

#include "core/LogoCache.h"

class BackgroundDownload;

class StationLogos : public QObject {
    Q_OBJECT
public:
    StationLogos(LogoCache& cache, BackgroundDownload& download, QObject* parent = nullptr);

    // The station at address has its logo at logoUrl: fetched unless kept already.
    void want(const QString& address, const QString& logoUrl);
    // The station's logo file; empty when none is kept.
    QString fileFor(const QString& address) const { return cache_.fileFor(address); }

signals:
    // A new logo is kept for the station.
    void logoReady(const QString& address, const QString& path);
    // The station's picture was fetched or read in vain.
    void logoDropped(const QString& address);

private:
    void arrived(const QString& address, bool ok, const QByteArray& body);

    LogoCache& cache_;
    BackgroundDownload& download_;
    QSet<QString> asked_; // addresses fetched in this run, or being fetched
};
