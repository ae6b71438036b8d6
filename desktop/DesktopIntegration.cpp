#include "desktop/DesktopIntegration.h"

#include "desktop/DesktopIni.h"
#include "desktop/MprisService.h"
#include "desktop/TitleNotifier.h"

DesktopIntegration::DesktopIntegration(PlayerStatus& status, const QDBusConnection& bus, const QString& userFolder,
                                       Messages& messages)
{
    if (!bus.isConnected())
        return;
    mpris_ = std::make_unique<MprisService>(status, bus, messages);
    mediaPlayerRegistered_ = mpris_->registerOnBus();
    notifier_ = std::make_unique<TitleNotifier>(status, bus, DesktopIni::load(userFolder).notify);
}

DesktopIntegration::~DesktopIntegration() = default;
