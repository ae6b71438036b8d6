#pragma once
// The main form: never shown. It owns the whole pop-up menu tree that the
// tray icon opens, the directory client and the per-run state of the station
// clicked last, and runs the load sequence at start.

#include <QString>
#include <QWidget>
#include <array>
#include <memory>

#include "app/SettingsFile.h"
#include "directory/DirectoryClient.h"
#include "directory/GenreTable.h"

class QAction;
class QMenu;
class MenuArray;

// The item the click routine handled last; Tag "0" (the number 0) before the first click.
struct ActualSelection {
    QString tag = QStringLiteral("0");
    QString caption;
    bool isSet() const { return tag != QStringLiteral("0"); }
};

class Form1 : public QWidget, public DirectoryClient::Host {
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
    void setWorkingIcon();
    void setNormalIcon();
    void trayCallback(int messageId);

    // The shared click routine of every station submenu.
    void subgenroutine(MenuArray& menu, int index);
    void clearStationChecks();

    DirectoryClient& directory() { return *directory_; }
    const ActualSelection& actualSelection() const { return actualSelection_; }

    // DirectoryClient::Host
    int bandwidthIndex() const override;
    QString maxentry() const override;
    QString genreCacheKey(int genre) const override;
    void setFormCaption(const QString& caption) override;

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

    QString Text2 = QStringLiteral("20"); // maxentry

signals:
    // "Quit" and every other way the form is unloaded: the shutdown sequence runs.
    void unloadRequested();

private:
    std::unique_ptr<DirectoryClient> directory_;
    ActualSelection actualSelection_;
};
