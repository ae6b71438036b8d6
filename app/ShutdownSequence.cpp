#include "app/ShutdownSequence.h"

#include "app/AuxiliaryWindows.h"
#include "core/Globals.h"
#include "core/TextFile.h"
#include "platform/HttpDownload.h"
#include "platform/MessageBox.h"
#include "traymenu/Form1.h"

#include <QCoreApplication>

#include <cstdio>

ShutdownSteps ShutdownSteps::of(Form1& form, AuxiliaryWindows& windows)
{
    return {
        [&form] { form.freeAudio(); },
        [&form] { return form.settingsForWriting(); },
        [&form] { return form.writeFavorites(); },
        [&windows] { return windows.writeSpecials(); },
        [&windows] { windows.unloadWindows(); },
        [&form] { form.removeTrayIcon(); },
    };
}

void ShutdownSequence::run(ShutdownCause cause)
{
    if (hasRun_)
        return;
    hasRun_ = true;
    HttpDownload::abortAll();

    // This build is never hosted (isIDEmode), so the engine is always released.
    steps_.freeAudio();

    QStringList failed;
    MainSettings settings = steps_.settingsForWriting();
    const QByteArray file = formatSettingsFile(settings, globals());
    if (!writeFileAtomically(globals().userFolder + QStringLiteral("/settings.cfg"), file))
        failed << QStringLiteral("the settings (settings.cfg)");
    if (!steps_.writeFavorites())
        failed << QStringLiteral("the favorites (data/favs.dat)");
    if (!steps_.writeSpecials())
        failed << QStringLiteral("the own entries (data/special.dat)");

    steps_.unloadWindows();
    steps_.removeTrayIcon();

    const QString message = failureMessage(globals().userFolder, failed);
    if (!message.isEmpty()) {
        const QString title = QString::fromLatin1(kMessageTitle);
        if (cause == ShutdownCause::Quit) {
            messages_.showFinal(message, title, MessageIcon::Exclamation);
        } else {
            std::fprintf(stderr, "tunelark: %s\n", qPrintable(QString(message).replace(u'\n', u' ')));
            messages_.tell(message, title);
        }
    }
    QCoreApplication::quit();
}

QString ShutdownSequence::failureMessage(const QString& folder, const QStringList& failed)
{
    if (failed.isEmpty())
        return {};
    return QStringLiteral("Tunelark could not save %1 in %2.\nThe changes of this session are lost.")
        .arg(failed.join(QStringLiteral(", ")), folder);
}
