#include "core/Texts.h"

#include "core/GenreTable.h"

namespace {
std::map<int, QString> makeTable()
{
    std::map<int, QString> table{
        {TextId::SplashLoading, QStringLiteral("Loading Program - Please Wait")},
        {TextId::FirstStart, QStringLiteral("First Start")},
        {TextId::FindOnSystray, QStringLiteral("You can find the Program on the Systray!")},
        {TextId::SelectLanguage, QStringLiteral("Select your Language")},
        {TextId::NoTrayFound, QStringLiteral("This desktop shows no tray icons. Tunelark shows its own small window "
                                             "instead: its menu button opens the whole menu.")},
        {TextId::Genres, QStringLiteral("Genres")},
        {TextId::Reload, QStringLiteral("Reload")},
        {TextId::ReloadAll, QStringLiteral("Reload all")},
        {TextId::Favorites, QStringLiteral("Favorites")},
        {TextId::AddActualSelection, QStringLiteral("Add Actual Selection")},
        {TextId::Bandwidth, QStringLiteral("Bandwidth")},
        {TextId::Settings, QStringLiteral("Settings")},
        {TextId::About, QStringLiteral("About")},
        {TextId::Quit, QStringLiteral("Quit")},
        {TextId::NotOnline, QStringLiteral("Not Online or Site unreachable")},
        {TextId::Own, QStringLiteral("Own")},
        {TextId::Search, QStringLiteral("Search")},
        {TextId::NewSearch, QStringLiteral("New Search")},
        {TextId::SearchFor, QStringLiteral("Search for...")},
        {TextId::Player, QStringLiteral("Player")},
        {TextId::Play, QStringLiteral("Play")},
        {TextId::Stop, QStringLiteral("Stop")},
        {TextId::Record, QStringLiteral("Record")},
        {TextId::OpenWindow, QStringLiteral("Open Window")},
        {TextId::SelectStream, QStringLiteral("Select Stream")},
        {TextId::Stream, QStringLiteral("Stream")},
        {TextId::Volume, QStringLiteral("Volume")},
        {TextId::RecentlyPlayed, QStringLiteral("Recently played")},
        {TextId::SongHistory, QStringLiteral("Song history")},
        {TextId::SettingsTitle, QStringLiteral("Tunelark Settings")},
        {TextId::Ok, QStringLiteral("OK")},
        {TextId::Cancel, QStringLiteral("Cancel")},
        {TextId::SelectAll, QStringLiteral("Select all")},
        {TextId::SelectNone, QStringLiteral("Select None")},
        {TextId::ShowSplash, QStringLiteral("Show Splashscreen")},
        {TextId::ShowReloadAllWindow, QStringLiteral("Show \"Reload all\" Window")},
        {TextId::StartAtLogin, QStringLiteral("Launch at Windows Startup")},
        {TextId::Author, QStringLiteral("Author")},
        {TextId::Language, QStringLiteral("Language")},
        {TextId::MaximumEntries, QStringLiteral("Maximum No. of Entrys")},
        {TextId::VisibleGenres, QStringLiteral("Visible Genre")},
        {TextId::MaximumLineLength, QStringLiteral("Maximum line length")},
        {TextId::ReloadOnStartup, QStringLiteral("Reload on Startup")},
        {TextId::ProgramSettings, QStringLiteral("Program Settings")},
        {TextId::PlayerSettings, QStringLiteral("Player Settings")},
        {TextId::DefaultPlayer, QStringLiteral("Use Default Player")},
        {TextId::SelectPlayer, QStringLiteral("Select Player:")},
        {TextId::PlayerFileUsage, QStringLiteral("(use \"%1\" for File Usage")},
        {TextId::InternalPlayer, QStringLiteral("Use Internal Player")},
        {TextId::OwnEntries, QStringLiteral("Own Entrys")},
        {TextId::NewEntry, QStringLiteral("New Entry")},
        {TextId::RemoveEntry, QStringLiteral("Remove")},
        {TextId::EditEntry, QStringLiteral("Edit Entry")},
        {TextId::StreamUrl, QStringLiteral("Stream URL")},
        {TextId::DeleteEntry, QStringLiteral("Delete this Entry?")},
        {TextId::EditEntryTitle, QStringLiteral("Edit Entry")},
        {TextId::AddOwnEntryTitle, QStringLiteral("Add Own Entry")},
        {TextId::EntryTitle, QStringLiteral("Title")},
        {TextId::TrayIconSettings, QStringLiteral("Systray Icon Settings")},
        {TextId::FirstTrayAction, QStringLiteral("Open Mainmenu")},
        {TextId::FirstTrayAction + 1, QStringLiteral("Open Genremenu")},
        {TextId::FirstTrayAction + 2, QStringLiteral("Open Playermenu")},
        {TextId::LeftMouseButton, QStringLiteral("Left Mousebutton")},
        {TextId::RightMouseButton, QStringLiteral("Right Mousebutton")},
        {TextId::AboutOk, QStringLiteral("OK")},
        {TextId::AboutUpdates, QStringLiteral("Updates")},
        {TextId::AboutText, QStringLiteral("Tunelark is free software. You may pass it on, unchanged and free of charge.\\n"
                              "It comes without any warranty: use it at your own risk.")},
        {TextId::AboutDonate, QStringLiteral("Donate")},
        {TextId::ReloadAllHeading, QStringLiteral("Reload Entrys for all Genres")},
        {TextId::LoadingFor, QStringLiteral("Loading Data for %t")},
        {TextId::ReloadCancel, QStringLiteral("Cancel")},
        {TextId::ReloadAborted, QStringLiteral("Reload Aborted - Please Wait!")},
        {TextId::OrganizeFavorites, QStringLiteral("Organize Favorites")},
        {TextId::OrganizerTitle, QStringLiteral("Organize Favorites")},
        {TextId::OrganizerRemove, QStringLiteral("Remove")},
        {TextId::OrganizerExport, QStringLiteral("Export...")},
        {TextId::OrganizerImport, QStringLiteral("Import...")},
        {TextId::FavoritesImported,
         QStringLiteral("%1 favorites imported, %2 already there, %3 not imported (no http or https address).")},
        {TextId::FavoritesBeyondLimit, QStringLiteral("%1 more not imported: a list holds at most %2 favorites.")},
        {TextId::FavoritesExported, QStringLiteral("%1 favorites exported to %2.")},
        {TextId::NoReadablePlaylist, QStringLiteral("%1 is no M3U, PLS or XSPF playlist that can be read. Nothing was imported.")},
        {TextId::FileNotWritten, QStringLiteral("%1 could not be written.")},
        {TextId::FavoritesNotChanged, QStringLiteral("The favorites could not be changed: favs.dat is in use or cannot be read.")},
        {TextId::AlreadyFavorite, QStringLiteral("%1 is already a favorite.")},
        {TextId::PlaylistFiles, QStringLiteral("Playlists")},
        {TextId::OnTop, QStringLiteral("On Top")},
        {TextId::Minimize, QStringLiteral("Minimize")},
        {TextId::PlayStart, QString()},
        {TextId::VoteForStation, QStringLiteral("Vote for this station")},
        {TextId::VoteUnknownStation,
         QStringLiteral("This station is not known to the station directory, so it cannot be voted for.")},
        {TextId::VoteNoAnswer, QStringLiteral("The station directory did not take the vote. Please try again later.")},
        {TextId::VoteCounted, QStringLiteral("Your vote was counted.")},
        {TextId::RecordingTo, QStringLiteral("Recording to %1")},
        {TextId::RecordingWaits, QStringLiteral("Recording starts with the next title")},
        {TextId::Sleep, QStringLiteral("Sleep")},
        {TextId::SleepOff, QStringLiteral("Off")},
        {TextId::SleepMinutes, QStringLiteral("%n minutes")},
        {TextId::SleepSongEnd, QStringLiteral("End of this song")},
        {TextId::SleepLeft, QStringLiteral("Sleep in %n min")},
        {TextId::SleepLeftSongEnd, QStringLiteral("Sleep at the end of this song")},
        {TextId::AlarmMenu, QStringLiteral("Alarm\u2026")},
        {TextId::AlarmTitle, QStringLiteral("Alarm")},
        {TextId::AlarmOn, QStringLiteral("Play a favorite at this time")},
        {TextId::AlarmTime, QStringLiteral("Time")},
        {TextId::AlarmFavorite, QStringLiteral("Favorite")},
        {TextId::AlarmNoFavorites, QStringLiteral("There are no favorites yet: add one with Favorites, Add Actual Selection.")},
        {TextId::AlarmNotSaved, QStringLiteral("The alarm could not be saved in %f.")},
        {TextId::PlayerWindowName, QStringLiteral("Tunelark player")},
        {TextId::PlayerWindowHelp, QStringLiteral("Space plays or stops, R records, plus and minus set the volume, Escape closes the volume slider.")},
        {TextId::PlayHelp, QStringLiteral("Plays the station")},
        {TextId::StopHelp, QStringLiteral("Stops playback")},
        {TextId::RecordHelp, QStringLiteral("Records the stream, one file per title; once more stops recording")},
        {TextId::WindowMenuName, QStringLiteral("Window menu")},
        {TextId::WindowMenuHelp, QStringLiteral("On Top and Minimize")},
        {TextId::VolumeHelp, QStringLiteral("Sets the volume")},
        {TextId::VolumePopUpHelp, QStringLiteral("Arrow keys set the volume, Escape closes the slider.")},
        {TextId::ReloadWindowHelp, QStringLiteral("Shows which genre is loading; Cancel stops the reload.")},
        {TextId::ReloadCancelHelp, QStringLiteral("Stops the reload after the genre loading now")},
        {TextId::SearchWindowHelp, QStringLiteral("Type what to look for in the directory, then OK.")},
        {TextId::SearchOkHelp, QStringLiteral("Searches the directory")},
        {TextId::SearchCancelHelp, QStringLiteral("Closes without searching")},
        {TextId::AboutWindowHelp, QStringLiteral("Version and links of the program")},
        {TextId::AboutOkHelp, QStringLiteral("Closes the window")},
        {TextId::AboutUpdatesHelp, QStringLiteral("Opens the page that tells of a newer version")},
        {TextId::AboutDonateHelp, QStringLiteral("Opens the page for a donation")},
    };
    for (int i = 0; i < kSearchGenre; ++i)
        table[TextId::FirstGenre + i] = QLatin1String(genreCaptions[size_t(i)]);
    for (int i = 0; i < kBandwidthCount; ++i)
        table[TextId::FirstBandwidth + i] = QLatin1String(bandwidthCaptions[size_t(i)]);
    return table;
}
} // namespace

const std::map<int, QString>& Texts::builtInTable()
{
    static const std::map<int, QString> table = makeTable();
    return table;
}

Texts::Texts() : texts_(builtInTable()) {}

bool Texts::isKnownId(int id)
{
    return builtInTable().count(id) != 0;
}

QString Texts::builtIn(int id)
{
    const auto found = builtInTable().find(id);
    return found == builtInTable().end() ? QString() : found->second;
}

QString Texts::text(int id) const
{
    const auto found = texts_.find(id);
    return found == texts_.end() ? QString() : found->second;
}

void Texts::set(int id, const QString& text)
{
    const auto found = texts_.find(id);
    if (found != texts_.end())
        found->second = text;
}
