#include "core/PlayerState.h"

#include <algorithm>

void PlayerState::tell(Signal signal)
{
    (this->*signal)();
    if (signal != &PlayerState::changed)
        emit changed();
}

template <typename T>
bool PlayerState::assign(T& field, const T& value, Signal signal)
{
    if (field == value)
        return false;
    field = value;
    tell(signal);
    return true;
}

bool PlayerState::isActive() const
{
    return phase_ == Phase::Connecting || phase_ == Phase::Buffering || phase_ == Phase::Playing;
}

void PlayerState::setPhase(Phase phase)
{
    assign(phase_, phase, &PlayerState::phaseChanged);
}

void PlayerState::setBuffering(int percent)
{
    bufferPercent_ = percent;
    if (!assign(phase_, Phase::Buffering, &PlayerState::phaseChanged))
        tell(&PlayerState::phaseChanged); // a new percentage
}

void PlayerState::setStation(const QString& caption)
{
    // Told again even when the same: the window starts its turns with it.
    station_ = caption;
    tell(&PlayerState::stationChanged);
}

void PlayerState::setLogo(const QString& path)
{
    assign(logo_, path, &PlayerState::logoChanged);
}

void PlayerState::setAddress(const QString& url)
{
    assign(address_, url, &PlayerState::changed);
}

void PlayerState::setTitle(const QString& title)
{
    title_ = title;
    songLine_ = title;
    tell(&PlayerState::songChanged);
}

void PlayerState::setSongNotice(const QString& text)
{
    title_.clear();
    songLine_ = text;
    tell(&PlayerState::songChanged);
}

void PlayerState::setStreamName(const QString& name)
{
    streamName_ = name;
    tell(&PlayerState::streamNameChanged);
}

void PlayerState::setServerAnswer(const QString& line)
{
    serverAnswer_ = line;
    tell(&PlayerState::serverAnswerChanged);
}

void PlayerState::setBitrate(const QString& bitrate)
{
    bitrate_ = bitrate;
    tell(&PlayerState::bitrateChanged);
}

void PlayerState::setFormat(const QString& format)
{
    format_ = format;
    tell(&PlayerState::formatChanged);
}

void PlayerState::setVolume(int volume)
{
    if (assign(volume_, volume, &PlayerState::volumeChanged))
        emit outputVolumeChanged();
}

void PlayerState::setFade(int fade)
{
    assign(fade_, std::clamp(fade, 0, kFullFade), &PlayerState::outputVolumeChanged);
}

int PlayerState::outputVolume() const
{
    return int((qint64(volume_) * fade_ + kFullFade / 2) / kFullFade);
}

void PlayerState::setSleepOff()
{
    setSleep(Sleep::Off, 0, QDateTime());
}

void PlayerState::setSleepDeadline(int minutes, const QDateTime& deadline)
{
    setSleep(Sleep::AtDeadline, minutes, deadline.toUTC());
}

void PlayerState::setSleepAtSongEnd()
{
    setSleep(Sleep::AtSongEnd, 0, QDateTime());
}

void PlayerState::setSleep(Sleep sleep, int minutes, const QDateTime& deadline)
{
    if (sleep_ == sleep && sleepMinutes_ == minutes && sleepDeadline_ == deadline)
        return;
    sleep_ = sleep;
    sleepMinutes_ = minutes;
    sleepDeadline_ = deadline;
    tell(&PlayerState::sleepChanged);
}

void PlayerState::setRecording(bool on)
{
    recording_ = on;
    tell(&PlayerState::recordingChanged);
}

void PlayerState::failRecording(const QString& notice)
{
    recording_ = false;
    emit recordingFailed(notice);
    tell(&PlayerState::recordingChanged);
}

void PlayerState::setRecordingFile(const QString& path)
{
    assign(recordingFile_, path, &PlayerState::recordingChanged);
}

void PlayerState::setPlaylist(bool listed, const QStringList& streams)
{
    hasPlaylist_ = listed;
    streams_ = streams;
    tell(&PlayerState::streamsChanged);
}

void PlayerState::setSelectedStream(int index)
{
    assign(selectedStream_, index, &PlayerState::streamsChanged);
}
