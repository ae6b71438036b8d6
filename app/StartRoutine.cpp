#include "app/StartRoutine.h"

#include "app/AuxiliaryWindows.h"
#include "app/DesktopServices.h"
#include "desktop/DesktopIntegration.h"
#include "playback/PlayerMediaStatus.h"
#include "playback/TrayPlayerView.h"

#include "core/FileOps.h"
#include "core/Globals.h"
#include "core/SettingsFile.h"
#include "app/SignalWatcher.h"
#include "app/TrayAbsence.h"
#include "core/SiteConfig.h"
#include "app/Splash.h"
#include "core/TextFile.h"
#include "core/Trace.h"
#include "core/PostToUi.h"
#include "core/NestedLoops.h"
#include "platform/HttpDownload.h"
#include "core/UiWait.h"
#include "platform/MessageBox.h"
#include "platform/UserFolders.h"
#include "settings/LanguageChooser.h"
#include "settings/LanguageFile.h"
#include "settings/ShippedLanguages.h"
#include "traymenu/Form1.h"
#include "handoff/WindowRequest.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDir>
#include <QSessionManager>
#include <QTimer>

StartRoutine::StartRoutine(QStringList arguments, QObject* parent)
    : QObject(parent), arguments_(std::move(arguments))
{
    signals_ = new SignalWatcher(this);
    connect(signals_, &SignalWatcher::terminationRequested, this, [this] { unload(ShutdownCause::Signal); });
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager&) { unload(ShutdownCause::SessionEnd); });
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { unload(ShutdownCause::SessionEnd); });
}

StartRoutine::~StartRoutine()
{
    delete splash_.data();
}

bool StartRoutine::isQuietStart(const QStringList& arguments)
{
    return arguments == QStringList{QStringLiteral("-nos")};
}

void StartRoutine::run()
{
    // Up to the language step a failing step is skipped and the start goes on.
    Globals& g = globals();
    g.showreloadallwindow = QStringLiteral("1");
    g.showsplash = 1;
    resolveFolders();
    siteConfig() = SiteConfig::load(g.installationFolder);
    readEarlySettingsFile();

    const QString loadingText = applyLanguageAtStart();
    copyShippedLanguages();

    if (isQuietStart(arguments_)) {
        createSplash(loadingText);
        loadMainForm();
        return;
    }
    if (firstStart_) {
        traceEvent("language-chooser-shown");
        chooseLanguage();
        if (ending_)
            return;
    }
    if (g.showsplash == 1) {
        createSplash(loadingText);
        splash_->show();
        traceEvent("splash-shown");
        return;
    }
    loadMainForm();
}

void StartRoutine::chooseLanguage()
{
    // Scripted runs answer the chooser through the environment ("build" for
    // the built-in English) instead of waiting for a click.
    const QString answer = qEnvironmentVariable("TUNELARK_FIRST_START_ANSWER");
    if (!answer.isEmpty()) {
        globals().language = answer == u"build" ? QStringLiteral("0") : answer;
        return;
    }
    Form4 chooser;
    chooser.showModal(); // the end of the program closes it; the start then goes no further
}

void StartRoutine::resolveFolders()
{
    Globals& g = globals();
    createUserFolders();
    g.userFolder = userFolderPath();
    g.installationFolder = installationFolderPath();
}

void StartRoutine::readEarlySettingsFile()
{
    Globals& g = globals();
    QString chosen = g.userFolder + QStringLiteral("/settings.cfg");
    if (!FileExists(chosen))
        chosen = g.installationFolder + QStringLiteral("/settings.cfg");
    firstStart_ = !FileExists(chosen);
    if (!firstStart_)
        readEarlySettings(chosen, g);
}

QString StartRoutine::applyLanguageAtStart()
{
    Globals& g = globals();
    if (!isLanguageConfigured(g.language))
        return {};
    const QString ownFolder = g.userFolder + QStringLiteral("/lang");
    QDir().mkpath(ownFolder); // a failure only means the copy below fails too
    const QString path = findLanguageFile(g.language);
    if (path.isEmpty()) {
        g.language = QStringLiteral("0");
        return {};
    }
    const QString text = firstLanguageEntry(path, QStringLiteral("0001"));
    const QString ownCopy = ownFolder + u'/' + g.language;
    if (path != ownCopy) {
        // Not being able to keep a copy is no reason to stop: the texts are read.
        const FileRead shipped = readWholeFile(path, kLanguageFileLimit);
        if (shipped.status == ReadStatus::Read)
            writeFileAtomically(ownCopy, shipped.bytes);
    }
    return text;
}

void StartRoutine::createSplash(const QString& loadingText)
{
    splash_ = new Splash(loadingText.isEmpty() ? Splash::builtInLoadingText() : loadingText);
    connect(splash_, &Splash::loadMainFormRequested, this, &StartRoutine::loadMainForm);
}

void StartRoutine::closeSplash()
{
    if (Splash* splash = splash_.data())
        splash->unload();
}

void StartRoutine::loadMainForm()
{
    if (loadStarted_ || ending_)
        return;
    loadStarted_ = true;
    services_ = std::make_unique<DesktopServices>(siteConfig().timeoutSeconds);
    form_ = std::make_unique<Form1>(services_->forForm());
    connect(form_.get(), &Form1::loadStepsDone, this, &StartRoutine::closeSplash);
    connect(&services_->tray, &TrayIcon::mouseMessage, form_.get(), &Form1::trayCallback);
    windows_ = std::make_unique<AuxiliaryWindows>(*form_, services_->shell);
    shutdown_ = std::make_unique<ShutdownSequence>(ShutdownSteps::of(*form_, *windows_), *services_->messageOutput);
    connect(form_.get(), &Form1::unloadRequested, this, [this] { unload(ShutdownCause::Quit); });
    // The hand-off window first: a notification may come while the lists load.
    windows_->loadHandoff(QDBusConnection::sessionBus());
    form_->load();
    if (!ending_) {
        mediaStatus_ = std::make_unique<PlayerMediaStatus>(form_->player(), form_->stationSteps());
        trayView_ = std::make_unique<TrayPlayerView>(form_->player(), services_->tray);
        form_->translatableWindows().addTranslated(*trayView_, form_->texts());
        trayAbsence_ = std::make_unique<TrayAbsence>(services_->tray, *form_, QDBusConnection::sessionBus());
        desktop_ = std::make_unique<DesktopIntegration>(*mediaStatus_, QDBusConnection::sessionBus(),
                                                         globals().userFolder, services_->messages);
    }
    traceEvent("main-form-loaded");
    closeSplash(); // in case the load could not close it itself
    if (!ending_)
        doWindowRequest();
}

void StartRoutine::doWindowRequest()
{
    // Started by "--menu" or "--player" with no program running: now it runs.
    switch (windowRequestIn(arguments_)) {
    case WindowRequest::Menu:
        // Once control is back in the event loop: the menu runs a loop of its own.
        QTimer::singleShot(0, form_.get(), &Form1::openWholeMenu);
        break;
    case WindowRequest::Player:
        form_->player().showWindow();
        break;
    case WindowRequest::None:
        break;
    }
}

void StartRoutine::unload(ShutdownCause cause)
{
    if (ending_)
        return;
    ending_ = true;
    // Nothing may keep the end waiting: no queued work from other threads
    // runs any more, a thread waiting for an answer goes on, transfers end
    // and no box shows. Every nested loop (download, box, dialog, menu) is
    // ended; the shutdown itself runs once control is back in the outermost
    // loop, so no code around a loop goes on with the windows it unloads.
    closeUiQueue();
    releaseUiWaits();
    if (form_)
        form_->beginUnload();
    HttpDownload::abortAll();
    if (services_)
        services_->messageOutput->closeAll();
    desktop_.reset(); // media keys no longer reach a player that is ending
    if (trayView_ && form_)
        form_->translatableWindows().remove(trayView_.get());
    trayView_.reset(); // nor the tray icon's wheel and middle button
    trayAbsence_.reset(); // and the window in place of the icon goes
    requestProgramEnd([this, cause] { finishUnload(cause); });
}

void StartRoutine::finishUnload(ShutdownCause cause)
{
    closeSplash();
    if (shutdown_)
        shutdown_->run(cause);
    else
        QCoreApplication::quit();
}
