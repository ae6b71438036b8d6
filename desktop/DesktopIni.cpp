#include "desktop/DesktopIni.h"

#include "core/KeyValueFile.h"

DesktopIni DesktopIni::load(const QString& userFolder)
{
    DesktopIni ini;
    const auto values = readKeyValueFile(userFolder + QStringLiteral("/tunelark.ini"));
    ini.notify = values.value(QStringLiteral("notify")) != u"0";
    return ini;
}
