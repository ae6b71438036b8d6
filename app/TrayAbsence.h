#pragma once
// Tunelark is never invisible: when a few seconds after the start no tray
// host shows its icon, it says so once in a desktop notification and shows
// its small window (playback/TrayWindow) in place of the icon. Once a host
// shows the icon the window hides; should the host go, it shows again.

#include <QDBusConnection>
#include <QObject>
#include <QTimer>
#include <memory>

class Form1;
class TrayIcon;
class TrayWindow;

class TrayAbsence : public QObject {
    Q_OBJECT
public:
    // How long a tray host may take to show the icon; the environment's
    // TUNELARK_NO_TRAY_DELAY_MS (milliseconds) shortens it for scripted runs.
    static constexpr int kNoTrayDelayMs = 5000;
    static int noTrayDelayMs();

    TrayAbsence(TrayIcon& tray, Form1& form, const QDBusConnection& bus, QObject* parent = nullptr);
    ~TrayAbsence() override;

    // The window, once the tray was found missing; null before.
    TrayWindow* window() const { return window_.get(); }

private:
    void follow(bool shown);
    void trayMissing();

    TrayIcon& tray_;
    Form1& form_;
    QDBusConnection bus_;
    QTimer delay_;
    std::unique_ptr<TrayWindow> window_;
    bool told_ = false;
};
