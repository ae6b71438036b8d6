#include "traymenu/Form1.h"

#include "core/FileOps.h"
#include "core/Globals.h"
#include "core/SiteConfig.h"
#include "core/TextFile.h"
#include "directory/ReloadForm.h"
#include "platform/MenuArray.h"
#include "platform/TrayIcon.h"
#include "playback/AudioLibrary.h"
#include "playback/BassSetup.h"
#include "traymenu/EditFavs.h"
#include "traymenu/PlayStation.h"
#include "traymenu/SpecialsList.h"
#include "core/TodayStamp.h"

#include <QCursor>
#include <QDir>
#include <QMenu>

#include <algorithm>

Form1::Form1(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromLatin1(kProductName));
    directory_ = std::make_unique<DirectoryClient>(*this, siteConfig().directory, siteConfig().timeoutSeconds);
    genreReload_ = std::make_unique<GenreReload>(*this, *directory_);
    directorySearch_ = std::make_unique<DirectorySearch>(*this, *directory_);
    trayIcon_ = new TrayIcon(this);
    connect(trayIcon_, &TrayIcon::mouseMessage, this, &Form1::trayCallback);

    buildMenus();
    specials_ = std::make_unique<SpecialsList>(*subspecial);
    connectMenus();

    stationStarter = [this](const QString& url) { playstation(*this, url); };
    popupMenu = [](QMenu* menu) { menu->exec(QCursor::pos()); };
    audioSetUp = initbass;
    audioRelease = freeAudioLibrary;
}

Form1::~Form1()
{
    // The arrays delete their actions, so they go before the menus holding them.
    for (MenuArray*& menu : subgenre) {
        delete menu;
        menu = nullptr;
    }
    for (MenuArray** menu : {&mgenre, &subbit, &subfavs, &subspecial, &substream}) {
        delete *menu;
        *menu = nullptr;
    }
    delete editfavs_;
    if (reloadform_)
        genreReload_->setProgressWindow(nullptr);
}

void Form1::load()
{
    Globals& g = globals();
    g.volume = 10000;
    specialsExpired = false;
    todayStamp = ::todayStamp();
    specialDate = QStringLiteral("0");
    g.player = 0;
    g.playerpath.clear();
    bandwidthClicked(0);
    g.reloadonstartup = 0;
    txtStream = QStringLiteral("Stream");
    g.maxchar = 50;
    actualSelection_ = ActualSelection{};

    readSettings();
    if (!reloadform_)
        reloadform_ = std::make_unique<ReloadForm>(*genreReload_);
    directory_->parsePos = 1;
    loadNormalLookAtStart();
    for (int i = 0; i < kGenreCount; ++i)
        mgenre->setTag(i, QLatin1String(genreKeys[size_t(i)]));
    if (!editfavs_) {
        editfavs_ = new EditFavs;
        connect(editfavs_, &EditFavs::accepted, this,
                [this](const std::vector<StationEntry>& rows) { replaceFavorites(*subfavs, rows); });
    }
    if (applyLanguage)
        applyLanguage();
    loadListFiles();
    addTrayIcon();
    if (audioSetUp)
        audioSetUp();
    if (closeSplash)
        closeSplash();
    if (g.reloadonstartup == 1)
        genreReload_->startReloadAll();
}

void Form1::loadListFiles()
{
    listFilesRead_ = true;
    if (!QDir(globals().dataFolder()).exists()) {
        QDir().mkpath(globals().dataFolder());
        return;
    }
    for (int i = 0; i < kGenreCount; ++i) {
        const QString path = dataFile(genreCacheKey(i) + QStringLiteral(".dat"));
        if (!path.isEmpty())
            directory_->ladeoffline(*subgenre[size_t(i)], path,
                                    i == kSearchGenre ? QStringLiteral("suche") : QString());
    }
    const QString favorites = dataFile(QStringLiteral("favs.dat"));
    if (!favorites.isEmpty())
        ladefavs(*subfavs, favorites);
    specialreloaded();
}

QString Form1::dataFile(const QString& name) const
{
    const QString own = globals().dataFolder() + u'/' + name;
    if (FileExists(own))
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
    applyMainSettings(readTextLines(globals().userFolder + QStringLiteral("/settings.cfg")), settings);

    for (int i = 0; i < kGenreCount; ++i)
        mgenre->setVisible(i, settings.genreVisible[size_t(i)]);
    for (int i = 0; i < kBandwidthCount; ++i)
        subbit->setChecked(i, settings.bitrateChecked[size_t(i)]);
    Text2 = settings.maxentry;
    static_cast<SettingsGlobals&>(globals()) = settings;
    playerwinLeft = settings.playerwinLeft;
    playerwinTop = settings.playerwinTop;
}

MainSettings Form1::settingsForWriting() const
{
    MainSettings settings;
    for (int i = 0; i < kGenreCount; ++i)
        settings.genreVisible[size_t(i)] = mgenre->isVisible(i);
    for (int i = 0; i < kBandwidthCount; ++i)
        settings.bitrateChecked[size_t(i)] = subbit->isChecked(i);
    settings.maxentry = Text2;
    static_cast<SettingsGlobals&>(settings) = globals();
    settings.playerwinLeft = playerwinLeft;
    settings.playerwinTop = playerwinTop;
    return settings;
}

void Form1::freeAudio()
{
    if (audioRelease)
        audioRelease();
}

bool Form1::writeFavorites()
{
    if (!listFilesRead_)
        return true; // an empty menu would delete the file
    return writeListFile(globals().dataFolder() + QStringLiteral("/favs.dat"), favoriteEntries(*subfavs));
}

bool Form1::writeSpecials()
{
    if (!specialsExpired)
        return true;
    return writeListFile(globals().dataFolder() + QStringLiteral("/special.dat"), specials_->entries());
}

void Form1::unloadWindows()
{
    if (editfavs_)
        editfavs_->hide();
    genreReload_->setProgressWindow(nullptr);
    reloadform_.reset();
}

int Form1::bandwidthIndex() const
{
    int index = 0;
    for (int i = 0; i < subbit->count(); ++i) {
        if (subbit->isChecked(i))
            index = i;
    }
    return index;
}

QString Form1::maxentry() const
{
    return Text2;
}

QString Form1::genreCacheKey(int genre) const
{
    return mgenre->tag(genre);
}

void Form1::setFormCaption(const QString& caption)
{
    setWindowTitle(caption);
}

bool Form1::isGenreVisible(int genre) const
{
    return mgenre->isVisible(genre);
}

QString Form1::genreCaption(int genre) const
{
    return mgenre->caption(genre);
}

MenuArray& Form1::stationMenu(int genre)
{
    return *subgenre[size_t(std::clamp(genre, 0, kGenreCount - 1))];
}
