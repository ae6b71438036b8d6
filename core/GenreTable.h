#pragma once
// The genre table and the bandwidth table: the vocabulary that joins the genre
// menus, the directory queries and the cache files.

#include <array>

inline constexpr int kGenreCount = 20;
inline constexpr int kSearchGenre = 19; // its key never goes to the directory as a genre
inline constexpr int kBandwidthCount = 6;

// Directory key of genre i; also the Tag of its head and the cache file name (key + ".dat").
inline constexpr std::array<const char*, kGenreCount> genreKeys = {
    "TopTen", "Alternative", "Classical", "Comedy", "Country", "Dance", "Funk",
    "Jazz", "Metal", "Mixed", "Pop", "Rap", "RnB", "Rock", "Talk", "Techno",
    "80s", "70s", "World", "search"};

// Built-in English captions of the genre heads.
inline constexpr std::array<const char*, kGenreCount> genreCaptions = {
    "Top 25 Streams", "Alternative", "Classical", "Comedy", "Country", "Dance and House", "Funk",
    "Jazz", "Metal", "Mixed", "Pop", "Rap", "RnB", "Rock", "Talk", "Techno",
    "The 80s", "The 70s", "World", "Search"};

// Query suffix of bandwidth class i (classes 0 and 5 send the same one).
inline constexpr std::array<const char*, kBandwidthCount> bitrateSuffixes = {
    "&maxbitrate=999", "&maxbitrate=24", "&maxbitrate=32",
    "&maxbitrate=56", "&maxbitrate=128", "&maxbitrate=999"};

inline constexpr std::array<const char*, kBandwidthCount> bandwidthCaptions = {
    "all bitrates", "28.8 Modem", "33.6 Modem", "56k Modem", "128k ISDN", "DSL/Cable/Lan"};
