#include "desktop/MprisAdaptors.h"

#include "core/Constants.h"
#include "core/PlayerStatus.h"
#include "desktop/MprisService.h"

MprisRootAdaptor::MprisRootAdaptor(MprisService* service) : QDBusAbstractAdaptor(service) {}

QString MprisRootAdaptor::identity() const
{
    return QString::fromLatin1(kProductName);
}

QString MprisRootAdaptor::desktopEntry() const
{
    return QStringLiteral("tunelark"); // tunelark.desktop
}

MprisPlayerAdaptor::MprisPlayerAdaptor(MprisService* service) : QDBusAbstractAdaptor(service), service_(*service) {}

QString MprisPlayerAdaptor::playbackStatus() const
{
    return service_.playbackStatus();
}

QVariantMap MprisPlayerAdaptor::metadata() const
{
    return service_.metadata();
}

double MprisPlayerAdaptor::volume() const
{
    return service_.volume();
}

void MprisPlayerAdaptor::setVolume(double volume)
{
    // Desktops may ask for more than full volume; the player has no more.
    const double clamped = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
    service_.status().setVolume(static_cast<int>(clamped * 10000 + 0.5));
}

bool MprisPlayerAdaptor::canPlay() const
{
    return service_.status().canPlay();
}

bool MprisPlayerAdaptor::canPause() const
{
    return service_.canPause();
}

void MprisPlayerAdaptor::Pause()
{
    if (service_.status().isPlaying())
        service_.status().stop();
}

void MprisPlayerAdaptor::PlayPause()
{
    if (service_.status().isPlaying())
        service_.status().stop();
    else
        Play();
}

void MprisPlayerAdaptor::Stop()
{
    if (service_.status().isPlaying())
        service_.status().stop();
}

void MprisPlayerAdaptor::Play()
{
    if (!service_.status().isPlaying() && service_.status().canPlay())
        service_.status().play();
}
