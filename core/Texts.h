#pragma once
// Every translatable text of the program by its four-digit text ID, each
// with its built-in English default. A language file replaces some of them
// (the translation fills a Texts value); windows and menus take their texts
// from one.

#include <QString>
#include <map>

namespace TextId {
inline constexpr int SplashLoading = 1;      // 0001
inline constexpr int FirstStart = 2;         // 0002
inline constexpr int FindOnSystray = 3;      // 0003
inline constexpr int SelectLanguage = 4;     // 0004
inline constexpr int NoTrayFound = 5;        // 0005: the desktop has no tray to show the icon
inline constexpr int Genres = 1002;
inline constexpr int FirstGenre = 1003;      // 1003 + i: genre head i, 0..18
inline constexpr int Reload = 1022;          // txtReload
inline constexpr int ReloadAll = 1023;
inline constexpr int Favorites = 1024;
inline constexpr int AddActualSelection = 1025;
inline constexpr int Bandwidth = 1026;
inline constexpr int FirstBandwidth = 1027;  // 1027 + i: bandwidth class i, 0..5
inline constexpr int Settings = 1033;
inline constexpr int About = 1034;
inline constexpr int Quit = 1035;
inline constexpr int NotOnline = 1036;       // msgNotOnline
inline constexpr int Own = 1037;
inline constexpr int Search = 1038;
inline constexpr int NewSearch = 1039;       // txtNewSearch
inline constexpr int SearchFor = 1040;
inline constexpr int Player = 1041;
inline constexpr int Play = 1042;
inline constexpr int Stop = 1043;
inline constexpr int Record = 1044;
inline constexpr int OpenWindow = 1045;
inline constexpr int SelectStream = 1046;
inline constexpr int Stream = 1047;          // txtStream
inline constexpr int Volume = 1048;
inline constexpr int RecentlyPlayed = 1049;
inline constexpr int SongHistory = 1050;
inline constexpr int SettingsTitle = 2001;
inline constexpr int Ok = 2002;
inline constexpr int Cancel = 2003;
inline constexpr int SelectAll = 2004;
inline constexpr int SelectNone = 2005;
inline constexpr int ShowSplash = 2006;
inline constexpr int ShowReloadAllWindow = 2007;
inline constexpr int StartAtLogin = 2008;
inline constexpr int Author = 2009;
inline constexpr int Language = 2014;
inline constexpr int MaximumEntries = 2016;
inline constexpr int VisibleGenres = 2017;
inline constexpr int MaximumLineLength = 2018;
inline constexpr int ReloadOnStartup = 2019;
inline constexpr int ProgramSettings = 2020;
inline constexpr int PlayerSettings = 2021;
inline constexpr int DefaultPlayer = 2022;
inline constexpr int SelectPlayer = 2023;
inline constexpr int PlayerFileUsage = 2024;
inline constexpr int InternalPlayer = 2025;
inline constexpr int OwnEntries = 2026;
inline constexpr int NewEntry = 2027;
inline constexpr int RemoveEntry = 2028;
inline constexpr int EditEntry = 2029;
inline constexpr int StreamUrl = 2030;
inline constexpr int DeleteEntry = 2031;     // msgDeleteEntry
inline constexpr int EditEntryTitle = 2032;
inline constexpr int AddOwnEntryTitle = 2033;
inline constexpr int EntryTitle = 2034;
inline constexpr int TrayIconSettings = 2040;
inline constexpr int FirstTrayAction = 2041; // 2041 + i: tray click action i, 0..2
inline constexpr int LeftMouseButton = 2044;
inline constexpr int RightMouseButton = 2045;
inline constexpr int AboutOk = 3001;
inline constexpr int AboutUpdates = 3002;
inline constexpr int AboutText = 3003;      // "\n" where lines break
inline constexpr int AboutDonate = 3004;
inline constexpr int ReloadAllHeading = 4001;
inline constexpr int LoadingFor = 4002;      // msgLoadingFor, "%t" the genre
inline constexpr int ReloadCancel = 4003;
inline constexpr int ReloadAborted = 4004;   // msgReloadAborted
inline constexpr int OrganizeFavorites = 5001;
inline constexpr int OrganizerTitle = 5002;
inline constexpr int OrganizerRemove = 5003;
inline constexpr int OrganizerExport = 5004;
inline constexpr int OrganizerImport = 5005;
inline constexpr int FavoritesImported = 5006;   // %1 new, %2 already there, %3 no web address
inline constexpr int FavoritesBeyondLimit = 5007; // %1 left out, %2 the most a list holds
inline constexpr int FavoritesExported = 5008;   // %1 favorites, %2 the file
inline constexpr int NoReadablePlaylist = 5009;  // %1 the file
inline constexpr int FileNotWritten = 5010;      // %1 the file
inline constexpr int FavoritesNotChanged = 5011;
inline constexpr int AlreadyFavorite = 5012;     // %1 the station
inline constexpr int PlaylistFiles = 5013;
inline constexpr int OnTop = 6005;
inline constexpr int Minimize = 6006;
inline constexpr int PlayStart = 6007;       // txtPlayStart
inline constexpr int VoteForStation = 6008;
inline constexpr int VoteUnknownStation = 6009;
inline constexpr int VoteNoAnswer = 6010;
inline constexpr int VoteCounted = 6011;
inline constexpr int RecordingTo = 6012;    // the record button's tip while a file is written, "%1" its path
inline constexpr int RecordingWaits = 6013; // the record button's tip while recording waits for a title
inline constexpr int Sleep = 6101;
inline constexpr int SleepOff = 6102;
inline constexpr int SleepMinutes = 6103;    // "%n" the number of minutes
inline constexpr int SleepSongEnd = 6104;
inline constexpr int AlarmMenu = 6105;
inline constexpr int AlarmTitle = 6106;
inline constexpr int AlarmOn = 6107;
inline constexpr int AlarmTime = 6108;
inline constexpr int AlarmFavorite = 6109;
inline constexpr int AlarmNoFavorites = 6110;
inline constexpr int AlarmNotSaved = 6111;   // "%f" the file
inline constexpr int SleepLeft = 6112;       // "%n" the minutes left
inline constexpr int SleepLeftSongEnd = 6113;
inline constexpr int PlayerWindowName = 6201;
inline constexpr int PlayerWindowHelp = 6202;
inline constexpr int PlayHelp = 6203;
inline constexpr int StopHelp = 6204;
inline constexpr int RecordHelp = 6205;
inline constexpr int WindowMenuName = 6206;
inline constexpr int WindowMenuHelp = 6207;
inline constexpr int VolumeHelp = 6208;
inline constexpr int VolumePopUpHelp = 6209;
inline constexpr int ReloadWindowHelp = 6210;
inline constexpr int ReloadCancelHelp = 6211;
inline constexpr int SearchWindowHelp = 6212;
inline constexpr int SearchOkHelp = 6213;
inline constexpr int SearchCancelHelp = 6214;
inline constexpr int AboutWindowHelp = 6215;
inline constexpr int AboutOkHelp = 6216;
inline constexpr int AboutUpdatesHelp = 6217;
inline constexpr int AboutDonateHelp = 6218;
} // namespace TextId

class Texts {
public:
    // Every text at its built-in default.
    Texts();

    // The text of id; empty for an id outside the table.
    QString text(int id) const;
    QString operator[](int id) const { return text(id); }
    // Sets the text of an id of the table; other ids are ignored.
    void set(int id, const QString& text);

    static bool isKnownId(int id);
    // The built-in default of id; empty outside the table.
    static QString builtIn(int id);
    // The whole table of ids with their defaults, in id order.
    static const std::map<int, QString>& builtInTable();

    bool operator==(const Texts&) const = default;

private:
    std::map<int, QString> texts_;
};
