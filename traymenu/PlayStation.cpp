#include "traymenu/PlayStation.h"

#include "platform/ShellOpen.h"
#include "core/Globals.h"
#include "core/TextFile.h"
#include "platform/HttpDownload.h"
#include "platform/MessageBox.h"
#include "playback/Playlist.h"
#include "traymenu/Form1.h"

#include <QFile>
#include <QRegularExpression>

namespace {
const QString kLoadingCaption = QStringLiteral("Loading Data");

void removeTemporaryPlaylists()
{
    for (const char* ext : kTemporaryPlaylistExtensions)
        QFile::remove(temporaryPlaylistPath(QString::fromLatin1(ext)));
}

void message(const QString& text, Form1& form)
{
    showMessage(text, QString::fromLatin1(kMessageTitle), MessageIcon::None, &form);
}

// The download and the file; false when the user was told of a failure.
bool fetchPlaylist(Form1& form, const QString& url, QString* path)
{
    if (url.isEmpty()) {
        message(QStringLiteral("Can't Connect. Error in Datafile"), form);
        return false;
    }
    const QString ext = playlistExtension(url);
    DirectoryClient& directory = form.directory();
    const DownloadResult result = directory.download().download(url);
    directory.inetstate = result.state;
    if (result.timedOut) {
        message(QStringLiteral("Timeout Error"), form);
        return false;
    }
    if (result.state == HttpDownload::kStateFailed) {
        message(directory.msgNotOnline, form);
        return false;
    }
    removeTemporaryPlaylists();
    *path = temporaryPlaylistPath(ext);
    return writeFileAtomically(*path, playlistFileBytes(result.body));
}

void dispatch(Form1& form, const QString& path)
{
    switch (globals().player) {
    case 0:
        shellOpen(&form, path);
        break;
    case 1:
        shellRunCommand(&form, playerCommand(globals().playerpath, path));
        break;
    default:
        break;
    }
}
} // namespace

QString playlistExtension(const QString& url)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]{1,8}$"));
    // Lower case: the names looked for and deleted are tmpdata.pls and tmpdata.m3u.
    const QString ext = url.mid(url.lastIndexOf(u'.') + 1).toLower();
    return plain.match(ext).hasMatch() ? ext : QStringLiteral("pls");
}

QByteArray playlistFileBytes(const QByteArray& body)
{
    QByteArray out;
    out.reserve(body.size() + body.count('\n') + 2);
    for (qsizetype i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c == '\n' && (i == 0 || body[i - 1] != '\r'))
            out.append('\r');
        out.append(c);
    }
    out.append("\r\n");
    return out;
}

QString playerCommand(const QString& playerpath, const QString& playlistPath)
{
    QString command = playerpath;
    command.replace(QStringLiteral("%1"), u'"' + playlistPath + u'"');
    return command;
}

void playstation(Form1& form, const QString& url)
{
    form.setFormCaption(kLoadingCaption);
    QString path;
    if (fetchPlaylist(form, url, &path))
        dispatch(form, path);
    form.setFormCaption(QString::fromLatin1(kProductName));
}
