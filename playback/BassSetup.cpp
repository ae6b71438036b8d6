#include "playback/BassSetup.h"

#include "core/FileOps.h"
#include "core/Globals.h"
#include "platform/MessageBox.h"
#include "playback/AudioLibrary.h"
#include "playback/AudioService.h"
#include "playback/FileIo.h"
#include "playback/Playlist.h"

#include <QFile>
#include <cstdlib>

namespace {
constexpr int32_t kRequiredVersion = 0x0203;

// Nothing of the player works without the engine: end without the
// shutdown sequence, which would call into it.
[[noreturn]] void terminateNow()
{
    std::_Exit(kEngineFailureExitCode);
}

[[noreturn]] void refuseEngine(Messages& messages, const QString& text, const QString& title)
{
    messages.show(text, title, MessageIcon::Stop);
    terminateNow();
}

QString installationFile(const char* name)
{
    return globals().installationFolder + u'/' + QString::fromLatin1(name);
}
} // namespace

int32_t HiWord(int32_t value)
{
    // The bits themselves: dividing a negative value would round towards zero.
    return static_cast<int32_t>((static_cast<uint32_t>(value) >> 16) & 0xFFFFu);
}

QString bassErrorText(const QString& text, int code)
{
    QString detail;
    if (code == BASS_ERROR_FORMAT)
        detail = QStringLiteral("Unsupported Fileformat\r\nStream not Online or Unsupported Fileformat");
    return text + QStringLiteral("\r\n\r\nError Code : ") + QString::number(code) + QStringLiteral("\r\n") + detail;
}

void basserror(Messages& messages, const QString& text)
{
    messages.show(bassErrorText(text, audioLibrary().errorCode()), QStringLiteral("Error"), MessageIcon::Exclamation);
}

void initbass(Messages& messages)
{
    const QString enginePath = installationFile(kEngineFileName);
    if (!FileExists(enginePath))
        refuseEngine(messages, QStringLiteral("BASS.DLL does not exists"), QStringLiteral("BASS.DLL"));

    // A file that does not load as an engine is as wrong as a wrong version.
    AudioLibrary& engine = audioLibrary();
    if (!engine.load(enginePath) || HiWord(static_cast<int32_t>(engine.BASS_GetVersion())) != kRequiredVersion)
        refuseEngine(messages, QStringLiteral("BASS version 2.3 was not loaded"), QStringLiteral("Incorrect BASS.DLL"));

    if (!engine.BASS_Init(-1, 44100, 0, nullptr, nullptr)) {
        basserror(messages, QStringLiteral("Can't initialize device"));
        terminateNow();
    }
    engine.BASS_SetConfig(BASS_CONFIG_GVOL_STREAM_SCALE, 10000);
    engine.BASS_SetConfig(BASS_CONFIG_NET_PREBUF, 0);

    // By its full path: the process's working folder is the user's, never changed.
    const QString pluginPath = installationFile(kAacPluginFileName);
    if (FileExists(pluginPath))
        engine.BASS_PluginLoad(QFile::encodeName(pluginPath).constData(), 0);
    else
        messages.show(QStringLiteral("bass_aac.dll not found. AAC support disabled"), QStringLiteral("bass_aac.dll"),
                      MessageIcon::Stop);

    // The last run's playlist, the recorder and the idle state are the player's own from its start.
}

void EngineAudio::setUp()
{
    initbass(messages_);
}

void EngineAudio::release()
{
    freeAudioLibrary();
}
