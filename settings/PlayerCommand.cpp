#include "settings/PlayerCommand.h"

#include "platform/ShellOpen.h"

#include <QFileInfo>
#include <QStandardPaths>

QString playerCommandWord(const QString& command)
{
    // The launcher's own split: a quoted path may hold blanks.
    return splitCommandLine(command).value(0);
}

QString playerProgram(const QString& command)
{
    const QString first = playerCommandWord(command);
    if (first.isEmpty())
        return {};
    if (!first.contains(u'/'))
        return QStandardPaths::findExecutable(first);
    const QFileInfo file(first);
    return file.isFile() && file.isExecutable() ? file.absoluteFilePath() : QString();
}
