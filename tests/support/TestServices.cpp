#include "tests/support/TestServices.h"

DownloadResult RecordingDownloader::download(const QString& url)
{
    requested.append(url);
    if (recordStarts && !url.contains(QStringLiteral("/directory/index.phtml"))) {
        started.append(url);
        if (onStart)
            onStart(url);
        DownloadResult cutShort;
        cutShort.aborted = true;
        return cutShort;
    }
    return http.download(url);
}
