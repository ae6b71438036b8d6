#include "settings/ShippedLanguages.h"

#include "core/FileOps.h"
#include "core/Globals.h"
#include "core/TextFile.h"
#include "settings/LanguageFile.h"

#include <QDir>

int copyShippedLanguages()
{
    const QDir shipped(globals().installationFolder + QStringLiteral("/lang"));
    const QString own = userLanguageFolder();
    if (!shipped.exists() || QDir(own).canonicalPath() == shipped.canonicalPath())
        return 0;
    int copied = 0;
    for (const QString& name : shipped.entryList({QStringLiteral("*.vekl")}, QDir::Files, QDir::Name)) {
        const QString target = own + u'/' + name;
        if (QFileInfo::exists(target))
            continue;
        const FileRead source = readWholeFile(shipped.filePath(name), kLanguageFileLimit);
        if (source.status != ReadStatus::Read || !QDir().mkpath(own))
            continue;
        if (writeFileAtomically(target, source.bytes))
            ++copied;
    }
    return copied;
}
