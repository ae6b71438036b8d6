#include "settings/PlayerCommand.h"

#include "settings/LanguageFile.h"

#include <QFileInfo>
#include <QStandardPaths>

QString playerProgram(const QString& command)
{
    const QStringList words = splitWords(command, QStringLiteral(" "));
    if (words.isEmpty())
        return {};
    const QString& first = words.first();
    if (!first.contains(u'/'))
        return QStandardPaths::findExecutable(first);
    const QFileInfo file(first);
    return file.isFile() && file.isExecutable() ? file.absoluteFilePath() : QString();
}
