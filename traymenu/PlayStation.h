#pragma once
// Starting a station: the playlist at the station's address is downloaded
// into the temporary playlist of the user folder and handed to the player
// the settings choose (0 the desktop's player, 1 the user's player command).

#include <QByteArray>
#include <QString>

// The extension of the temporary playlist: the text after the last "." of
// url in lower case when it is a plain short alphanumeric extension, else
// "pls", so that an address can never choose where the file goes.
QString playlistExtension(const QString& url);

// Every bare LF becomes CR LF, and one CR LF closes the text.
QByteArray playlistFileBytes(const QByteArray& body);

// playerpath with every "%1" replaced by the quoted playlist path.
QString playerCommand(const QString& playerpath, const QString& playlistPath);
