#pragma once
// The main form: never shown. It is where the parts meet: it owns the whole
// pop-up menu tree that the tray icon opens, the directory client and the
// per-run state of the station clicked last, and runs the load sequence at
// start. Everything it needs from the desktop it gets as one Form1Services
// struct at construction.

#include <QIcon>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "core/SettingsFile.h"
#include "core/Texts.h"
#include "core/TranslatableWindow.h"
#include "directory/DirectoryClient.h"
#include "directory/DirectorySearch.h"
#include "directory/GenreReload.h"
#include "playback/Player.h"
#include "settings/Form2.h"
#include "traymenu/Form1Services.h"
#include "traymenu/MenuTree.h"

class AlarmDialog;
class EditFavs;
class HistoryMenus;
class BackgroundDownload;
class LogoCache;
class StationLogos;
class StationLogoView;
class FavoritesFile;
class SpecialsList;
class StationSteps;
class StationWalk;
class ReloadForm;

// The item the click routine handled last; Tag "0" (the number 0) before the first click.
struct ActualSelection {
    QString tag = QStringLiteral("0");
    QString caption;
    bool isSet() const { return tag != QStringLiteral("0"); }
};

class Form1 : public QWidget,
              public DirectoryHost,
              public DirectorySearch::Host,
              public Form2::Host,
              public Player::Host {
    Q_OBJECT
public:
    explicit Form1(Form1Services services, QWidget* parent = nullptr);
    ~Form1() override;

    // The menu tree, built by the constructor.
    MenuTree menus;

    // The load handler: defaults, settings, menus from the cache and list
    // files, tray icon, audio set-up, optional reload of all.
    void load();

    // The shutdown has begun: a load still under way (waiting in a message
    // box) goes no further.
    void beginUnload() { unloading_ = true; }
    bool isUnloading() const { return unloading_; }

    // Settings: readSettings applies the user folder's settings.cfg; the
    // writer takes settingsForWriting() (current state of menus and windows).
    void readSettings();
    MainSettings settingsForWriting() const;

    // Shutdown pieces, called by the shutdown sequence in its order.
    // The writers return false when a file could not be written.
    void freeAudio();
    bool writeFavorites();
    bool writeSpecials();
    // The windows the form owns, unloaded one by one in the order of the
    // program's whole unload (app/AuxiliaryWindows).
    void unloadOrganizer();
    void unloadSettings();
    void unloadReloadWindow();
    // The player window, then the volume pop-up.
    void unloadPlayerWindows();
    void removeTrayIcon();

    // The tray's mouse dispatch (messageId 514 left up, 517 right up) and its current look.
    void trayCallback(int messageId);
    // The whole menu at the pointer, whatever the buttons open ("tunelark
    // --menu", the window shown in place of a missing tray); returns when it closes.
    void openWholeMenu();
    const QIcon& trayPicture() const { return picture1_; }

    // The internal player, its windows and the stream list.
    Player& player() { return *player_; }
    // The media keys' steps through the station lists.
    StationSteps& stationSteps();
    // "Recently played" and "Song history".
    HistoryMenus& history() { return *history_; }
    // The station logos; null when site.cfg turns them off.
    StationLogos* stationLogos() const { return stationLogos_.get(); }
    StationLogoView* logoView() const { return logoView_.get(); }

    // Rebuilds the specials submenu, captions shortened to maxchar; the
    // entries keep their full titles for the rewrite.
    void ladespecial(const QString& path);
    // Head "Own" and its separator shown (and the head enabled) or hidden.
    void showSpecialsHead(bool shown);
    SpecialsList& specials() { return *specials_; }
    // Another program changed favs.dat: the menu (and an open organiser)
    // show it with this run's changes on top.
    void showFavoritesFileNow();
    bool specialsExpired() const { return specialsExpired_; }
    const QString& todayStamp() const { return todayStamp_; }

    // Texts of the menus and messages; the translation replaces them.
    const Texts& texts() const override { return texts_; }
    // Windows of other floors (player window, about dialog) register here
    // to take part in the translation.
    TranslatableWindows& translatableWindows() { return translatableWindows_; }
    // The windows below are loaded on first use and stay loaded, hidden
    // between uses, until the shutdown (the settings dialog also goes with
    // its close command).
    // The settings dialog, created hidden when there is none.
    Form2& settingsDialog();
    Form2* settingsDialogIfLoaded() const { return form2_.get(); }
    const Form1Services& services() const { return services_; }

    DirectoryClient& directory() { return *directory_; }
    GenreReload& genreReload() { return *genreReload_; }
    DirectorySearch& directorySearch() { return *directorySearch_; }
    const ActualSelection& actualSelection() const { return actualSelection_; }
    EditFavs& editfavs();
    // "Alarm…": the alarm's dialog, loaded on first use.
    void openAlarmDialog();
    AlarmDialog* alarmDialogIfLoaded() const { return alarmDialog_.get(); }
    // The progress window of "Reload all" (never null).
    ReloadForm* reloadform();

signals:
    // "Quit" and every other way the form is unloaded: the shutdown sequence runs.
    void unloadRequested();
    // During load, after the settings and before the list files are read:
    // the configured language is applied then.
    void languageStepReached();
    // At the end of the load's own steps, before the optional reload of all:
    // the splash window closes.
    void loadStepsDone();
    // "About" was chosen: the about dialog is shown.
    void aboutRequested();

private:
    // DirectoryHost, and the player's caption and messages (Player::Host).
    void setWorkingIcon() override;
    void setNormalIcon() override;
    void setFormCaption(const QString& caption) override;
    void report(const QString& message) override;
    // Player::Host: the built-in normal look, even where a custom one exists;
    // the form's enabled state stays.
    void setStoppedIcon() override;
    // DirectorySearch::Host: the shared click routine of every station submenu.
    void subgenroutine(MenuModel& menu, int index) override;
    // Form2::Host
    void specialreloaded() override;
    // Keeps texts and sets every element of the menus, the main form's own
    // windows and the registered windows from them.
    void applyTexts(const Texts& texts) override;

    // The click routine's parts: the selection and the working look, then
    // the station's playlist and its caption (and check mark, from a list).
    void beginClick(const QString& tag, const QString& caption);
    void playClickedStation(const QString& address, MenuModel* menu, int index, const QString& caption);
    // The click routine for a station of no list (the one played last time).
    void playStationAlone(const QString& caption, const QString& address);
    void setUpLogos();
    void addTrayIcon();
    void clearStationChecks();
    void ladefavs(MenuModel& menu, const QString& path);
    void favoritesClicked(int index);
    // The player window's vote, where the directory takes votes.
    void offerVotes(PlayerWindow& window);
    // The organiser's "Export..." and "Import...", with the outcome told.
    void exportFavoritesTo(const QString& path, const std::vector<Station>& rows);
    void importFavoritesFrom(const QString& path);
    void specialsClicked(int index);
    void buildMenus();
    void connectMenus();
    // "Reload all", with its progress window.
    void reloadAll();
    // The settings dialog leaves the translation and goes once control is back.
    void dropSettingsDialogLater();
    void loadNormalLookAtStart();
    void loadListFiles();
    void runLanguageStep();
    QIcon look(const QString& fileName, int resourceId) const;
    void applyTray(int action);
    QMenu* menuForButton(int choice) const;
    void popUpMenu(QMenu* menu);
    // The data file in the user folder, else the installation folder's; empty when neither exists.
    QString dataFile(const QString& name) const;

    Form1Services services_;
    Texts texts_;
    TranslatableWindows translatableWindows_; // every window but the menus; outlives them
    std::unique_ptr<DirectoryClient> directory_;
    std::unique_ptr<GenreReload> genreReload_;
    std::unique_ptr<DirectorySearch> directorySearch_;
    std::unique_ptr<SpecialsList> specials_;
    std::unique_ptr<FavoritesFile> favorites_;
    std::unique_ptr<ReloadForm> reloadform_;
    std::unique_ptr<Form2> form2_;
    std::unique_ptr<AlarmDialog> alarmDialog_;
    std::unique_ptr<Player> player_;
    std::unique_ptr<StationWalk> stationWalk_;
    std::unique_ptr<HistoryMenus> history_;
    // Station logos; none when site.cfg turns them off.
    std::unique_ptr<LogoCache> logoCache_;
    std::unique_ptr<BackgroundDownload> logoDownload_;
    std::unique_ptr<StationLogos> stationLogos_;
    std::unique_ptr<StationLogoView> logoView_;
    EditFavs* editfavs_ = nullptr;
    ActualSelection actualSelection_;
    QIcon picture1_;                       // the current tray look
    // Per-run state.
    QString todayStamp_;
    bool specialsExpired_ = false;
    QString specialDate_;
    bool popupOpen_ = false;
    bool unloading_ = false;
    bool settingsLoadedBefore_ = false;
    bool listFilesRead_ = false; // until then the files on disk are the only copy
};
