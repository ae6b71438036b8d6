#include "directory/DirectorySource.h"

#include "core/SiteConfig.h"
#include "directory/PageDirectory.h"
#include "directory/RadioBrowserDirectory.h"

std::unique_ptr<DirectorySource> makeDirectorySource(const SiteConfig& config, Downloader& download)
{
    if (config.directoryApi == DirectoryApi::Page)
        return std::make_unique<PageDirectory>(config.directory);
    return std::make_unique<RadioBrowserDirectory>(config.radioBrowser, download, makeNetworkClickCounter());
}
