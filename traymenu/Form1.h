#pragma once
// The main form: never shown. It owns the whole pop-up menu tree that the
// tray icon opens, the directory client and the per-run state of the station
// clicked last, and runs the load sequence at start.

#include <QIcon>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "core/SettingsFile.h"
#include "directory/DirectoryClient.h"
#include "directory/DirectorySearch.h"
#include "directory/GenreReload.h"
#include "core/GenreTable.h"

class QAction;
class QMenu;
class MenuArray;
class TrayIcon;
class EditFavs;
class SpecialsList;
class ReloadForm;

// The item the click routine handled last; Tag "0" (the number 0) before the first click.
struct ActualSelection {
    QString tag = QStringLiteral("0");
    QString caption;
    bool isSet() const { return tag != QStringLiteral("0"); }
};

class Form1 : public QWidget,
              public DirectoryClient::Host,
              public GenreReload::Host,
              public DirectorySearch::Host {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    // The load handler: defaults, settings, menus from the cache and list
    // files, tray icon, audio set-up, splash closed, optional reload of all.
    void load();

    // Settings: readSettings applies the user folder's settings.cfg; the
    // writer takes settingsForWriting() (current state of menus and windows).
    void readSettings();
    MainSettings settingsForWriting() const;

    // Shutdown pieces, called by the shutdown sequence in its order.
    // The writers return false when a file could not be written.
    void freeAudio();
    bool writeFavorites();
    bool writeSpecials();
    void unloadWindows();
    void removeTrayIcon();

    // Tray icon looks and the mouse dispatch (messageId 514 left up, 517 right up).
    void addTrayIcon();
    void setWorkingIcon() override;
    void setNormalIcon() override;
    // The built-in normal look, even where a custom one exists; the form's
    // enabled state stays (stopping the player).
    void setBuiltInNormalIcon();
    void trayCallback(int messageId);

    // The shared click routine of every station submenu.
    void subgenroutine(MenuArray& menu, int index) override;
    void clearStationChecks();

    // Favorites and specials.
    void ladefavs(MenuArray& menu, const QString& path);
    // Rebuilds the specials submenu; the hand-off shows full titles (shortenCaptions false).
    void ladespecial(const QString& path, bool shortenCaptions = true);
    void specialreloaded();
    // Head "Own" and its separator shown (and the head enabled) or hidden.
    void showSpecialsHead(bool shown);
    void favoritesClicked(int index);
    void specialsClicked(int index);
    SpecialsList& specials() { return *specials_; }

    DirectoryClient& directory() { return *directory_; }
    GenreReload& genreReload() { return *genreReload_; }
    DirectorySearch& directorySearch() { return *directorySearch_; }
    const ActualSelection& actualSelection() const { return actualSelection_; }
    TrayIcon& trayIcon() { return *trayIcon_; }
    EditFavs& editfavs() { return *editfavs_; }
    ReloadForm* reloadform() { return reloadform_.get(); }

    // DirectoryClient::Host
    int bandwidthIndex() const override;
    QString maxentry() const override;
    QString genreCacheKey(int genre) const override;
    void setFormCaption(const QString& caption) override;

    // GenreReload::Host and DirectorySearch::Host
    bool isGenreVisible(int genre) const override;
    QString genreCaption(int genre) const override;
    MenuArray& stationMenu(int genre) override;

    // Menu tree (owned by this form).
    QMenu* mainmenu = nullptr;
    QMenu* genremenu = nullptr;
    QMenu* mnuplayer = nullptr;
    MenuArray* mgenre = nullptr;                 // 20 genre heads
    std::array<MenuArray*, kGenreCount> subgenre{}; // subgenre[i] is the station submenu subgenre<i+1>
    MenuArray* subbit = nullptr;                 // 6 bandwidth classes
    MenuArray* subfavs = nullptr;
    MenuArray* subspecial = nullptr;
    MenuArray* substream = nullptr;
    QAction* specialtrenner = nullptr;
    QAction* mgenrespecial = nullptr;
    QAction* mgenreall = nullptr;
    QAction* mnuquit = nullptr;
    QAction* trenn4favs = nullptr;
    QAction* mgenrefavs = nullptr;
    QAction* mgenretrenner = nullptr;
    QAction* mnubitrate = nullptr;
    QAction* subplayerplay = nullptr;
    QAction* subplayerstop = nullptr;
    QAction* mnurecordstream = nullptr;
    QAction* mnuplayervolume = nullptr;
    QAction* mnuplayerwindow = nullptr;
    QAction* subplayerstream = nullptr;
    QAction* mnusetup = nullptr;
    QAction* mnuabout = nullptr;

    QString Text2 = QStringLiteral("20"); // maxentry

    // Per-run state.
    QString todayStamp;
    bool specialsExpired = false;
    QString specialDate;
    // Player window edges in twips, read from and written back to the settings.
    std::optional<double> playerwinLeft;
    std::optional<double> playerwinTop;

    // Text variables (replaced by the language); the directory's own live in directory().
    QString txtStream = QStringLiteral("Stream");
    QString msgDeleteEntry = QStringLiteral("Delete this Entry?");
    QString txtPlayStart;

    // The current tray look (the picture box of the icon).
    QIcon Picture1;

    // Set by the start routine: closes the splash window at the end of load.
    std::function<void()> closeSplash;
    // Audio engine set-up during load (initbass) and its release at shutdown.
    std::function<void()> audioSetUp;
    std::function<void()> audioRelease;
    // Starts a station from its playlist address; the playlist download and
    // player dispatch unless replaced.
    std::function<void(const QString& url)> stationStarter;
    // Pops a menu up at the pointer and returns when it closes.
    std::function<void(QMenu* menu)> popupMenu;
    // Applies the configured language during load, before the list files are read.
    std::function<void()> applyLanguage;

signals:
    // "Quit" and every other way the form is unloaded: the shutdown sequence runs.
    void unloadRequested();

private:
    void buildMenus();
    void buildGenreMenu();
    void buildPlayerMenu();
    void connectMenus();
    void bandwidthClicked(int index);
    void loadNormalLookAtStart();
    void loadListFiles();
    QIcon look(const QString& fileName, int resourceId) const;
    void applyTray(int action);
    QMenu* menuForButton(int choice) const;
    // The data file in the user folder, else the installation folder's; empty when neither exists.
    QString dataFile(const QString& name) const;

    std::unique_ptr<DirectoryClient> directory_;
    std::unique_ptr<GenreReload> genreReload_;
    std::unique_ptr<DirectorySearch> directorySearch_;
    std::unique_ptr<SpecialsList> specials_;
    std::unique_ptr<ReloadForm> reloadform_;
    TrayIcon* trayIcon_ = nullptr;
    EditFavs* editfavs_ = nullptr;
    ActualSelection actualSelection_;
    bool popupOpen_ = false;
    bool listFilesRead_ = false; // until then the files on disk are the only copy
};
