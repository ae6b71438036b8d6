#include "core/PlayerState.h"

template <typename T>
bool PlayerState::assign(T& field, const T& value, void (PlayerState::*signal)())
{
    if (field == value)
        return false;
    field = value;
    (this->*signal)();
    emit changed();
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
    if (!assign(phase_, Phase::Buffering, &PlayerState::phaseChanged)) {
        emit phaseChanged(); // a new percentage
        emit changed();
    }
}

void PlayerState::setStation(const QString& caption)
{
    // Told again even when the same: the window starts its turns with it.
    station_ = caption;
    emit stationChanged();
    emit changed();
}

void PlayerState::setAddress(const QString& url)
{
    assign(address_, url, &PlayerState::changed);
}

void PlayerState::setTitle(const QString& title)
{
    title_ = title;
    songLine_ = title;
    emit songChanged();
    emit changed();
}

void PlayerState::setSongNotice(const QString& text)
{
    title_.clear();
    songLine_ = text;
    emit songChanged();
    emit changed();
}

void PlayerState::setStreamName(const QString& name)
{
    streamName_ = name;
    emit streamNameChanged();
    emit changed();
}

void PlayerState::setServerAnswer(const QString& line)
{
    serverAnswer_ = line;
    emit serverAnswerChanged();
    emit changed();
}

void PlayerState::setBitrate(const QString& bitrate)
{
    bitrate_ = bitrate;
    emit bitrateChanged();
    emit changed();
}

void PlayerState::setFormat(const QString& format)
{
    format_ = format;
    emit formatChanged();
    emit changed();
}

void PlayerState::setVolume(int volume)
{
    assign(volume_, volume, &PlayerState::volumeChanged);
}

void PlayerState::setRecording(bool on)
{
    recording_ = on;
    emit recordingChanged();
    emit changed();
}

void PlayerState::failRecording(const QString& notice)
{
    recording_ = false;
    emit recordingFailed(notice);
    emit recordingChanged();
    emit changed();
}

void PlayerState::setPlaylist(bool listed, const QStringList& streams)
{
    hasPlaylist_ = listed;
    streams_ = streams;
    emit streamsChanged();
    emit changed();
}

void PlayerState::setSelectedStream(int index)
{
    assign(selectedStream_, index, &PlayerState::streamsChanged);
}
