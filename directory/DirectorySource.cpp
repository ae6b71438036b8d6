#include "directory/DirectorySource.h"

#include "core/SiteConfig.h"
#include "directory/PageDirectory.h"
#include "directory/RadioBrowserDirectory.h"

std::unique_ptr<DirectorySource> makeDirectorySource(const SiteConfig& config, Downloader& download)
{
    if (config.directoryApi == DirectoryApi::Page)
        return std::make_unique<PageDirectory>(config.directory);
    // The public service names its mirrors in its DNS records; any other base only in its list.
    const QString& base = config.radioBrowser;
    return std::make_unique<RadioBrowserDirectory>(base, download, makeNetworkClickCounter(),
                                                   RadioBrowserDirectory::isServiceAddress(base) ? makeDnsMirrorLookup()
                                                                                                 : nullptr);
}
