#include "handoff/SpecialsRebuild.h"

#include "core/FileOps.h"

bool rebuildSpecialsFromUserFile(SpecialsHost& host, const QString& userDataFolder)
{
    // The installation folder's copy is never a sender's work: not consulted.
    const QString path = userDataFolder + QStringLiteral("/special.dat");
    if (!FileExists(path))
        return false;
    host.rebuildSpecials(path);
    host.showSpecialsHead();
    return true;
}
