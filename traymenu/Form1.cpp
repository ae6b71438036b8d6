#include "traymenu/Form1.h"

#include "core/FileOps.h"
#include "core/Globals.h"
#include "core/KeptFiles.h"
#include "core/ListLine.h"
#include "core/SiteConfig.h"
#include "core/TextFile.h"
#include "core/TodayStamp.h"
#include "core/MenuModel.h"
#include "directory/ReloadForm.h"
#include "playback/AlarmDialog.h"
#include "playback/PlayerMenuView.h"
#include "playback/PlayerWindow.h"
#include "playback/SleepMenu.h"
#include "traymenu/EditFavs.h"
#include "traymenu/FavoritesList.h"
#include "traymenu/HistoryMenus.h"
#include "traymenu/StationLogoView.h"
#include "core/LogoCache.h"
#include "directory/StationLogos.h"
#include "platform/BackgroundDownload.h"
#include "traymenu/SpecialsList.h"
#include "traymenu/StationWalk.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include <cmath>

Form1::Form1(Form1Services services, QWidget* parent) : QWidget(parent), services_(services)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromLatin1(kProductName));
    buildMenus();
    directory_ = std::make_unique<DirectoryClient>(*this, services_.download, texts_, menus,
                                                   makeDirectorySource(siteConfig(), services_.download));
    genreReload_ = std::make_unique<GenreReload>(*this, *directory_, menus, texts_);
    directorySearch_ = std::make_unique<DirectorySearch>(*this, *directory_, menus, texts_, translatableWindows_);
    specials_ = std::make_unique<SpecialsList>(*menus.subspecial);
    favorites_ = std::make_unique<FavoritesFile>(*menus.subfavs);
    player_ = std::make_unique<Player>(*this, services_.download, directory_->downloadState(), services_.shell, services_.messages, *menus.substream,
                                       texts_);
    player_->readBandwidthFrom(menus);
    translatableWindows_.add(player_.get());
    new PlayerMenuView(player_->state(), menus.subplayerplay, menus.subplayerstop, menus.mnurecordstream, this);
    connect(player_.get(), &Player::windowLoaded, this, [this] { offerVotes(*player_->loadedWindow()); });
    std::vector<MenuModel*> lists{menus.subfavs, menus.subspecial};
    lists.insert(lists.end(), menus.subgenre.begin(), menus.subgenre.end());
    stationWalk_ = std::make_unique<StationWalk>(
        std::move(lists),
        [this](MenuModel& list, int index) {
            if (!isEnabled())
                return; // a click's download is under way: none starts inside it
            subgenroutine(list, index);
            if (!unloading_)
                setNormalIcon();
        },
        [this](const QString& caption, const QString& address) {
            if (isEnabled())
                playStationAlone(caption, address);
        });
    history_ = std::make_unique<HistoryMenus>(
        *menus.subrecent, menus.mnurecent, *menus.subsongs, menus.mnusongs, player_->state(),
        [this](const QString& caption, const QString& address) { stationWalk_->playStation(caption, address); });
    if (siteConfig().logos)
        setUpLogos();
    translatableWindows_.add(new SleepMenu(*menus.subsleep, player_->state(), player_->sleepTimer(), this));
    connectMenus();
}

void Form1::setUpLogos()
{
    logoCache_ = std::make_unique<LogoCache>(LogoCache::defaultFolder());
    logoDownload_ = std::make_unique<BackgroundDownload>(siteConfig().timeoutSeconds);
    stationLogos_ = std::make_unique<StationLogos>(*logoCache_, *logoDownload_);
    directory_->setLogos(stationLogos_.get());
    std::vector<StationLogoView::List> lists;
    for (MenuModel* model : {menus.subfavs, menus.subspecial, menus.subrecent})
        lists.push_back({model, menus.menu(model)});
    for (MenuModel* model : menus.subgenre)
        lists.push_back({model, menus.menu(model)});
    logoView_ = std::make_unique<StationLogoView>(std::move(lists), *stationLogos_, *player_);
}

StationSteps& Form1::stationSteps()
{
    return *stationWalk_;
}

Form1::~Form1()
{
    delete editfavs_;
    if (reloadform_)
        genreReload_->setProgressWindow(nullptr);
}

void Form1::load()
{
    Globals& g = globals();
    g.volume = 10000;
    specialsExpired_ = false;
    todayStamp_ = dateStamp(services_.clock.today());
    specialDate_ = QStringLiteral("0");
    g.player = 0;
    g.playerpath.clear();
    menus.selectBandwidth(0);
    g.reloadonstartup = 0;
    texts_.set(TextId::Stream, Texts::builtIn(TextId::Stream));
    g.maxchar = 50;
    actualSelection_ = ActualSelection{};

    readSettings();
    stationWalk_->readLastStation(g.userFolder);
    player_->setVolume(g.volume);
    loadNormalLookAtStart();
    if (unloading_)
        return; // the end came while a box of the load was open
    for (int i = 0; i < kGenreCount; ++i)
        menus.mgenre->setTag(i, QLatin1String(genreKeys[size_t(i)]));
    runLanguageStep();
    emit languageStepReached();
    if (unloading_)
        return;
    loadListFiles();
    history_->load(g.dataFolder());
    if (const QString kept = takeKeptFilesMessage(); !kept.isEmpty())
        report(kept);
    addTrayIcon();
    services_.audio.setUp();
    player_->showStreamList();
    player_->showWindowAtStart();
    player_->loadAlarm();
    emit loadStepsDone();
    if (g.reloadonstartup == 1 && !unloading_)
        reloadAll();
}

void Form1::loadListFiles()
{
    listFilesRead_ = true;
    if (!QDir(globals().dataFolder()).exists()) {
        QDir().mkpath(globals().dataFolder());
        return;
    }
    for (int i = 0; i < kGenreCount; ++i) {
        const QString path = dataFile(menus.mgenre->tag(i) + QStringLiteral(".dat"));
        if (!path.isEmpty())
            directory_->ladeoffline(*menus.subgenre[size_t(i)], path,
                                    i == kSearchGenre ? QStringLiteral("suche") : QString());
    }
    const QString favorites = dataFile(QStringLiteral("favs.dat"));
    if (!favorites.isEmpty())
        favorites_->load(favorites);
    specialreloaded();
}

QString Form1::dataFile(const QString& name) const
{
    // Whatever stands at the user's own name is his: a FIFO or a folder there
    // is refused when read and so never replaced by the shipped copy's lines.
    const QString own = globals().dataFolder() + u'/' + name;
    if (QFileInfo::exists(own))
        return own;
    const QString shipped = globals().installationDataFolder() + u'/' + name;
    return FileExists(shipped) ? shipped : QString();
}

void Form1::readSettings()
{
    MainSettings settings = settingsForWriting();
    settings.leftmouse = 0;
    settings.rightmouse = 0;
    settings.playerstart = 0;
    applyMainSettings(readSettingsFile(globals().userFolder + QStringLiteral("/settings.cfg")), settings);

    for (int i = 0; i < kGenreCount; ++i)
        menus.mgenre->setVisible(i, settings.genreVisible[size_t(i)]);
    for (int i = 0; i < kBandwidthCount; ++i)
        menus.subbit->setChecked(i, settings.bitrateChecked[size_t(i)]);
    menus.maxentry = settings.maxentry;
    static_cast<SettingsGlobals&>(globals()) = settings;
    player_->placeWindow(settings.playerwinLeft, settings.playerwinTop);
}

MainSettings Form1::settingsForWriting() const
{
    MainSettings settings;
    for (int i = 0; i < kGenreCount; ++i)
        settings.genreVisible[size_t(i)] = menus.mgenre->isVisible(i);
    for (int i = 0; i < kBandwidthCount; ++i)
        settings.bitrateChecked[size_t(i)] = menus.subbit->isChecked(i);
    settings.maxentry = menus.maxentry;
    static_cast<SettingsGlobals&>(settings) = globals();
    settings.playerwinLeft = std::round(player_->windowLeftTwips());
    settings.playerwinTop = std::round(player_->windowTopTwips());
    return settings;
}

void Form1::freeAudio()
{
    player_->stopEverything();
    services_.audio.release();
}

bool Form1::writeFavorites()
{
    if (!listFilesRead_)
        return true; // an empty menu would delete the file
    // The end of a session must not wait longer than a writer holds the lock.
    constexpr int kLockWaitMs = 3000;
    return favorites_->write(kLockWaitMs);
}

bool Form1::writeSpecials()
{
    if (!specialsExpired_)
        return true;
    return writeListFile(globals().dataFolder() + QStringLiteral("/special.dat"), specials_->entries());
}

void Form1::unloadOrganizer()
{
    if (editfavs_)
        editfavs_->hide();
}

void Form1::unloadSettings()
{
    if (form2_ && form2_->isWaitingForUser()) {
        // The end came while a dialog of the settings waits (its loop is on
        // the stack): it is closed, and the window goes once control is back.
        form2_->closeOpenDialogs();
        form2_->hide();
        dropSettingsDialogLater();
    }
    if (form2_)
        translatableWindows_.remove(form2_.get());
    form2_.reset();
}

void Form1::unloadReloadWindow()
{
    genreReload_->setProgressWindow(nullptr);
    translatableWindows_.remove(reloadform_.get());
    reloadform_.reset();
}

void Form1::unloadPlayerWindows()
{
    player_->unloadWindows();
}

void Form1::setFormCaption(const QString& caption)
{
    setWindowTitle(caption);
}

void Form1::offerVotes(PlayerWindow& window)
{
    window.offerVote(directory_->takesVotes());
    connect(&window, &PlayerWindow::voteRequested, this, [this] {
        if (isEnabled()) // not inside a click's download: its download and icon would run inside that one
            directory_->voteForStartedStation();
    });
}

void Form1::report(const QString& message)
{
    services_.messages.show(message, QString::fromLatin1(kMessageTitle), MessageIcon::None);
}
