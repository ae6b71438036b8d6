#pragma once
// Values written in several places of the program, kept in one.

#include <QString>

// Program version 1.1.5.
inline constexpr int kVersionMajor = 1;
inline constexpr int kVersionMinor = 1;
inline constexpr int kVersionRevision = 5;
inline constexpr const char* kProductName = "Tunelark";
// Title of message boxes that name no title of their own.
inline constexpr const char* kMessageTitle = "vek";

// "1.1.5" from the version parts.
QString versionText(int revision = kVersionRevision);

// "Tunelark/1.1.5": how the program names itself to web servers.
QString userAgent();

// Tags of the command items of a station submenu.
inline const QString kReloadTag = QStringLiteral("reload");
inline const QString kSearchTag = QStringLiteral("search");
// The Caption that makes an item a separator.
inline const QString kSeparatorCaption = QStringLiteral("-");

// The main form's caption while a page or playlist is being fetched.
inline const QString kLoadingCaption = QStringLiteral("Loading Data");

// Picture ids of the built-in artwork.
inline constexpr int kNormalTrayIcon = 101;
inline constexpr int kWorkingTrayIcon = 102;
inline constexpr int kButtonNormal = 101;
inline constexpr int kButtonHover = 102;
inline constexpr int kButtonPressed = 103;
inline constexpr int kAboutSkin = 1;
inline constexpr int kReloadSkin = 2;
inline constexpr int kSearchSkin = 3;
inline constexpr int kPlayerSkin = 4;
// The player's buttons: faces of play, record and stop, and the menu button.
inline constexpr int kPlayIdle = 5;
inline constexpr int kPlayPlaying = 6;
inline constexpr int kRecordOff = 7;
inline constexpr int kRecordOn = 8;
inline constexpr int kStopIdle = 9;
inline constexpr int kStopPressed = 10;
inline constexpr int kPlayPressed = 11;
inline constexpr int kRecordPressed = 12;
inline constexpr int kMenuButton = 13;
inline constexpr int kVolumeKnob = 15;
