#pragma once
// A directory web site whose result pages are scraped for playlist links.

#include "directory/DirectorySource.h"

class PageDirectory : public DirectorySource {
public:
    explicit PageDirectory(QString baseAddress);

    QString queryUrl(const DirectoryQuery& query) override;
    StationListing readListing(const QByteArray& answer, int from) override;

    // base + "/directory/index.phtml?..." for the key (pure).
    static QString buildQueryUrl(const QString& base, const QString& key, bool bySearch,
                                 const QString& searchTerm, int bandwidthIndex, const QString& maxentry);

private:
    QString baseAddress_;
};
