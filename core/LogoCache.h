#pragma once
// The station logos kept on disk: one PNG per station, named after a hash
// of its playlist address, in the cache folder. Each is small (the fetch
// takes at most kMaxFileBytes); together they take at most kMaxTotalBytes,
// the oldest dropped first.

#include <QByteArray>
#include <QSet>
#include <QString>

class LogoCache {
public:
    static constexpr qint64 kMaxFileBytes = 64 * 1024;
    static constexpr qint64 kMaxTotalBytes = 20 * 1024 * 1024;

    // The folder's logos as they are now; maxTotalBytes for them all.
    explicit LogoCache(QString folder, qint64 maxTotalBytes = kMaxTotalBytes);

    // $XDG_CACHE_HOME when it is an absolute path, else $HOME/.cache; then /tunelark/logos.
    static QString defaultFolder();

    // The logo file of the station; empty when none is kept.
    QString fileFor(const QString& address) const;
    // Keeps png as the station's logo, then drops the oldest logos beyond
    // the total. False when it could not be written or is too large.
    bool store(const QString& address, const QByteArray& png);

    const QString& folder() const { return folder_; }

private:
    static QString fileName(const QString& address);
    void dropOldest();

    QString folder_;
    qint64 maxTotalBytes_;
    QSet<QString> names_;
};
