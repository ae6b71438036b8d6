#include "desktop/MprisService.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QStringList>

#include "core/PlayerStatus.h"
#include "desktop/MprisAdaptors.h"
#include "desktop/TrackTitle.h"
#include "platform/BusNameClaim.h"

namespace {
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kNoTrack = QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");
const QString kTrackPath = QStringLiteral("/org/velquor/tunelark/track/%1");
} // namespace

MprisService::MprisService(PlayerStatus& status, const QDBusConnection& bus, Messages& messages, QObject* parent)
    : QObject(parent), status_(status), bus_(bus), messages_(messages)
{
    new MprisRootAdaptor(this);
    new MprisPlayerAdaptor(this);
    trackKey_ = status_.stationName() + u'\n' + status_.title();
    sent_ = snapshot();
    connect(&status_, &PlayerStatus::changed, this, &MprisService::onStatusChanged);
}

MprisService::~MprisService()
{
    if (!name_)
        return;
    name_.reset();
    bus_.unregisterObject(kObjectPath);
}

bool MprisService::registerOnBus()
{
    if (name_)
        return true;
    if (!bus_.registerObject(kObjectPath, this, QDBusConnection::ExportAdaptors))
        return false;
    name_ = std::make_unique<BusNameClaim>(
        bus_, kServiceName, QStringLiteral("the desktop's media keys and controls do not see Tunelark yet"), messages_);
    if (!name_->claim()) {
        name_.reset();
        bus_.unregisterObject(kObjectPath);
        return false;
    }
    return true;
}

bool MprisService::ownsName() const
{
    return name_ && name_->isOwned();
}

QString MprisService::playbackStatus() const
{
    return status_.isPlaying() ? QStringLiteral("Playing") : QStringLiteral("Stopped");
}

QVariantMap MprisService::metadata() const
{
    const QString station = status_.stationName();
    const TrackTitle track = splitStreamTitle(status_.title());
    if (station.isEmpty() && track.title.isEmpty())
        return {{QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(kNoTrack))}};
    QVariantMap values{
        {QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(kTrackPath.arg(trackNumber_)))},
        // Without a title from the stream the station is what plays.
        {QStringLiteral("xesam:title"), track.title.isEmpty() ? station : track.title},
    };
    if (!track.artist.isEmpty())
        values.insert(QStringLiteral("xesam:artist"), QStringList{track.artist});
    if (!station.isEmpty())
        values.insert(QStringLiteral("xesam:album"), station);
    if (const QString logo = status_.artUrl(); !logo.isEmpty())
        values.insert(QStringLiteral("mpris:artUrl"), logo);
    return values;
}

double MprisService::volume() const
{
    return double(status_.volume()) / PlayerStatus::kFullVolume;
}

bool MprisService::canPause() const
{
    return status_.isPlaying(); // pausing a live stream stops it
}

MprisService::Snapshot MprisService::snapshot() const
{
    return {playbackStatus(), metadata(), volume(), status_.canPlay(), canPause(), status_.canStep()};
}

void MprisService::onStatusChanged()
{
    const QString key = status_.stationName() + u'\n' + status_.title();
    if (key != trackKey_) {
        trackKey_ = key;
        ++trackNumber_;
    }
    const Snapshot now = snapshot();
    QVariantMap changed;
    if (now.playbackStatus != sent_.playbackStatus)
        changed.insert(QStringLiteral("PlaybackStatus"), now.playbackStatus);
    if (now.metadata != sent_.metadata)
        changed.insert(QStringLiteral("Metadata"), now.metadata);
    if (now.volume != sent_.volume)
        changed.insert(QStringLiteral("Volume"), now.volume);
    if (now.canPlay != sent_.canPlay)
        changed.insert(QStringLiteral("CanPlay"), now.canPlay);
    if (now.canPause != sent_.canPause)
        changed.insert(QStringLiteral("CanPause"), now.canPause);
    if (now.canStep != sent_.canStep) {
        changed.insert(QStringLiteral("CanGoNext"), now.canStep);
        changed.insert(QStringLiteral("CanGoPrevious"), now.canStep);
    }
    sent_ = now;
    if (changed.isEmpty() || !name_)
        return;
    QDBusMessage signal = QDBusMessage::createSignal(kObjectPath, kPropertiesInterface, QStringLiteral("PropertiesChanged"));
    signal << kPlayerInterface << changed << QStringList{};
    bus_.send(signal);
}
