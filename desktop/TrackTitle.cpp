#include "desktop/TrackTitle.h"

TrackTitle splitStreamTitle(const QString& streamTitle)
{
    static const QString separator = QStringLiteral(" - ");
    const QString text = streamTitle.trimmed();
    const qsizetype at = text.indexOf(separator);
    if (at <= 0)
        return {{}, text};
    const QString artist = text.left(at).trimmed();
    const QString title = text.mid(at + separator.size()).trimmed();
    if (title.isEmpty())
        return {{}, text};
    return {artist, title};
}
