#pragma once
// The program's entry after the single-instance test: folders, site.cfg,
// the early settings pass, the language's splash line, the first-start
// chooser, the splash window and the main form; then the ways the program
// is ended (Quit, end of the desktop session, termination signals).

#include "app/ShutdownSequence.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>

class AuxiliaryWindows;
class DesktopIntegration;
class PlayerMediaStatus;
class TrayPlayerView;
class TrayAbsence;
class Form1;
class Splash;
struct DesktopServices;
class SignalWatcher;

class StartRoutine : public QObject {
    Q_OBJECT
public:
    // arguments: the command line without the program name.
    explicit StartRoutine(QStringList arguments, QObject* parent = nullptr);
    ~StartRoutine() override;

    // Runs the start up to the splash window or the loaded main form.
    void run();

    // True once the program has been asked to end (the event loop must not
    // be entered then, or must end).
    bool isEnding() const { return ending_; }

    // Loads the main form once; later calls do nothing.
    void loadMainForm();

    // Every way the program is ended comes here. Before the main form's load
    // has begun there is nothing to write: the program just ends, so that a
    // file written from defaults never replaces the user's settings.
    void unload(ShutdownCause cause);

    // The "0001" text of the configured language file, copying a file found
    // only in the installation folder into the user folder's "lang" folder;
    // sets language to "0" when the file exists nowhere. Empty when the
    // built-in text stays.
    static QString applyLanguageAtStart();

    // True when the command line is exactly the one argument "-nos".
    static bool isQuietStart(const QStringList& arguments);

private:
    void chooseLanguage();
    void resolveFolders();
    void readEarlySettingsFile();
    void createSplash(const QString& loadingText);
    void closeSplash();
    void finishUnload(ShutdownCause cause);
    void doWindowRequest();

    QStringList arguments_;
    std::unique_ptr<DesktopServices> services_;
    std::unique_ptr<Form1> form_;
    std::unique_ptr<AuxiliaryWindows> windows_; // hand-off and about
    std::unique_ptr<ShutdownSequence> shutdown_;
    // The player on the session bus (media controls, title notifications).
    std::unique_ptr<PlayerMediaStatus> mediaStatus_;
    std::unique_ptr<DesktopIntegration> desktop_;
    // The tray icon's tooltip, wheel and middle button for the player.
    std::unique_ptr<TrayPlayerView> trayView_;
    // The window in place of a tray icon that no host shows.
    std::unique_ptr<TrayAbsence> trayAbsence_;
    QPointer<Splash> splash_;
    SignalWatcher* signals_ = nullptr;
    bool firstStart_ = false; // no settings.cfg in either folder
    bool loadStarted_ = false;
    bool ending_ = false;
};
