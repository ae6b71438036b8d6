#pragma once
// Whether a StatusNotifierItem host is there to show a tray icon: a
// StatusNotifierWatcher on the session bus that has a host registered. It
// follows the watcher's name and its host signals; nothing polls.

#include <QDBusConnection>
#include <QObject>

class TrayHostWatch : public QObject {
    Q_OBJECT
public:
    // Asks the bus once at once (briefly, a stuck watcher must not hold the
    // start), then follows the changes.
    explicit TrayHostWatch(const QDBusConnection& bus, QObject* parent = nullptr);

    bool hasHost() const { return hasHost_; }

signals:
    void hostChanged(bool hasHost);

private Q_SLOTS:
    void onHostSignal();

private:
    void ask();
    void setHost(bool hasHost);

    QDBusConnection bus_;
    bool hasHost_ = false;
};
