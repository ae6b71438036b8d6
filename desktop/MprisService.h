#pragma once
// The player as an MPRIS2 media player (org.mpris.MediaPlayer2.tunelark at
// /org/mpris/MediaPlayer2): the desktop's media keys and controls read its
// state and give their commands through it, and every change of the
// player's state goes out as one PropertiesChanged signal with just the
// properties that changed, in the order the changes came.

#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>

#include <memory>

class BusNameClaim;
class Messages;
class PlayerStatus;

class MprisService : public QObject {
    Q_OBJECT
public:
    static inline const QString kServiceName = QStringLiteral("org.mpris.MediaPlayer2.tunelark");
    static inline const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
    static inline const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

    // messages tells the user when another program holds the player's name.
    MprisService(PlayerStatus& status, const QDBusConnection& bus, Messages& messages, QObject* parent = nullptr);
    ~MprisService() override;

    // Registers the object and asks for the name: at once, or (told once)
    // as soon as the program that holds it lets it go. False when the object
    // or the request is refused.
    bool registerOnBus();
    // The name is ours now.
    bool ownsName() const;

    PlayerStatus& status() { return status_; }
    const PlayerStatus& status() const { return status_; }
    // The Player interface's values as the desktop reads them now.
    QString playbackStatus() const;
    QVariantMap metadata() const;
    double volume() const;
    bool canPause() const;

private:
    struct Snapshot {
        QString playbackStatus;
        QVariantMap metadata;
        double volume = 0;
        bool canPlay = false;
        bool canPause = false;
        bool canStep = false;
    };
    Snapshot snapshot() const;
    void onStatusChanged();

    PlayerStatus& status_;
    QDBusConnection bus_;
    Messages& messages_;
    std::unique_ptr<BusNameClaim> name_;
    Snapshot sent_;
    QString trackKey_; // station and title of the current track id
    quint64 trackNumber_ = 0;
};
