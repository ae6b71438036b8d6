#include "traymenu/PlayStation.h"

#include "core/Constants.h"
#include "core/Globals.h"
#include "core/TextFile.h"
#include "playback/Playlist.h"
#include "traymenu/Form1.h"

#include <QFile>
#include <QRegularExpression>

namespace {
void removeTemporaryPlaylists()
{
    for (const char* ext : kTemporaryPlaylistExtensions)
        QFile::remove(temporaryPlaylistPath(QString::fromLatin1(ext)));
}

// The download and the file; false when the user was told of a failure
// (or the shutdown cut the download short).
bool fetchPlaylist(Form1& form, const QString& url, QString* path)
{
    if (url.isEmpty()) {
        form.report(QStringLiteral("Can't Connect. Error in Datafile"));
        return false;
    }
    const QString ext = playlistExtension(url);
    DirectoryClient& directory = form.directory();
    const DownloadResult result = form.services().download.download(url);
    directory.inetstate = result.state;
    if (result.aborted)
        return false;
    if (result.timedOut) {
        form.report(QStringLiteral("Timeout Error"));
        return false;
    }
    if (result.state == Downloader::kStateFailed) {
        form.report(form.texts()[TextId::NotOnline]);
        return false;
    }
    removeTemporaryPlaylists();
    *path = temporaryPlaylistPath(ext);
    return writeFileAtomically(*path, playlistFileBytes(result.body));
}

void dispatch(DesktopShell& shell, const QString& path)
{
    switch (globals().player) {
    case 0:
        shell.open(path);
        break;
    case 1:
        shell.runCommand(playerCommand(globals().playerpath, path));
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

void Form1::playstation(const QString& url)
{
    setFormCaption(kLoadingCaption);
    QString path;
    if (fetchPlaylist(*this, url, &path))
        dispatch(services_.shell, path);
    setFormCaption(QString::fromLatin1(kProductName));
}
