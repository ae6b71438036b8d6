#include "desktop/MprisAdaptors.h"

#include "core/Constants.h"
#include "core/PlayerStatus.h"
#include "desktop/MprisService.h"

#include <algorithm>
#include <cmath>

MprisRootAdaptor::MprisRootAdaptor(MprisService* service) : QDBusAbstractAdaptor(service), service_(*service) {}

void MprisRootAdaptor::Raise()
{
    QMetaObject::invokeMethod(this, [this] { service_.status().raise(); }, Qt::QueuedConnection);
}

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
    // NaN is no volume at all. Desktops may ask for more than full volume
    // (or an infinite one); the player has no more.
    if (std::isnan(volume))
        return;
    const double clamped = std::clamp(volume, 0.0, 1.0);
    service_.status().setVolume(static_cast<int>(clamped * PlayerStatus::kFullVolume + 0.5));
}

bool MprisPlayerAdaptor::canPlay() const
{
    return service_.status().canPlay();
}

bool MprisPlayerAdaptor::canPause() const
{
    return service_.canPause();
}

bool MprisPlayerAdaptor::canStep() const
{
    return service_.status().canStep();
}

// The player's commands run after the desktop has its answer: starting a
// station downloads its playlist while events go on, and the desktop must
// not wait for that. The state is looked at when the command runs, so two
// quick PlayPause calls take turns.
void MprisPlayerAdaptor::Pause()
{
    runAfterAnswer([](PlayerStatus& status) {
        if (status.isPlaying())
            status.stop();
    });
}

void MprisPlayerAdaptor::PlayPause()
{
    runAfterAnswer([](PlayerStatus& status) {
        if (status.isPlaying())
            status.stop();
        else if (status.canPlay())
            status.play();
    });
}

void MprisPlayerAdaptor::Stop()
{
    Pause(); // a live stream has no pause
}

void MprisPlayerAdaptor::Play()
{
    runAfterAnswer([](PlayerStatus& status) {
        if (!status.isPlaying() && status.canPlay())
            status.play();
    });
}

void MprisPlayerAdaptor::Next()
{
    runAfterAnswer([](PlayerStatus& status) {
        if (status.canStep())
            status.next();
    });
}

void MprisPlayerAdaptor::Previous()
{
    runAfterAnswer([](PlayerStatus& status) {
        if (status.canStep())
            status.previous();
    });
}

void MprisPlayerAdaptor::runAfterAnswer(void (*command)(PlayerStatus&))
{
    QMetaObject::invokeMethod(this, [this, command] { command(service_.status()); }, Qt::QueuedConnection);
}
