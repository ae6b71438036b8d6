// Runs initbass in a process of its own, since a refused engine ends the
// process. Usage:
//   playback_initbass_probe <installation folder> <user folder> <log> [stream address]
// Each message box becomes a line "title|text|icon" of the log (CR LF as \n);
// a start-up that goes on appends "continued|..." with the resulting state,
// then opens the stream address when given, as the player does, and logs
// "opened" or the player's error box.
#include "core/Globals.h"
#include "platform/MessageBox.h"
#include "playback/AudioLibrary.h"
#include "playback/BassSetup.h"
#include "playback/FileIo.h"
#include "playback/Playlist.h"

#include <QDir>
#include <QFile>

namespace {
QString logPath;

void appendLog(const QString& line)
{
    QFile log(logPath);
    if (log.open(QIODevice::Append))
        log.write(line.toUtf8() + '\n');
}

class ProbeLog : public Messages {
public:
    void show(const QString& text, const QString& title, MessageIcon icon) override
    {
        QString escaped = text;
        escaped.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
        appendLog(title + u'|' + escaped + u'|' + QString::number(static_cast<int>(icon)));
    }
};
} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 && argc != 5)
        return 2;
    globals().installationFolder = QString::fromLocal8Bit(argv[1]);
    globals().userFolder = QString::fromLocal8Bit(argv[2]);
    logPath = QString::fromLocal8Bit(argv[3]);
    ProbeLog messages;
    initbass(messages);
    appendLog(QStringLiteral("continued|cwd=%1").arg(QDir::currentPath()));
    if (argc == 5) {
        const HSTREAM stream = audioLibrary().BASS_StreamCreateURL(argv[4], 0, BASS_STREAM_STATUS, nullptr, nullptr);
        if (stream)
            appendLog(QStringLiteral("opened"));
        else
            basserror(messages, QStringLiteral("Can't play the stream"));
        audioLibrary().BASS_StreamFree(stream);
    }
    freeAudioLibrary();
    return 0;
}
