#pragma once
// A well-known name on the session bus that this program asks for and keeps.
// When another program holds the name already, the claim waits in the bus's
// queue for it: the user is told once, and the name is ours as soon as the
// other program lets it go. Nothing waits or polls meanwhile.

#include <QDBusConnection>
#include <QObject>
#include <QString>

class Messages;

class BusNameClaim : public QObject {
    Q_OBJECT
public:
    // consequence tells the user what waiting for the name means, e.g.
    // "the desktop's media controls do not see Tunelark yet".
    BusNameClaim(const QDBusConnection& bus, QString name, QString consequence, Messages& messages,
                 QObject* parent = nullptr);
    ~BusNameClaim() override;

    // Asks for the name. True when it is ours or we wait in its queue; false
    // when the bus refused the request.
    bool claim();
    // Leaves the name or its queue. Idempotent.
    void release();

    bool isOwned() const { return owned_; }
    bool isClaimed() const { return claimed_; }
    const QString& name() const { return name_; }

signals:
    // The name became ours after a wait in the queue.
    void acquired();

private Q_SLOTS:
    void onNameAcquired(const QString& name);
    void onNameLost(const QString& name);

private:
    void tellHeldByOther();
    bool watch(const char* member, const char* slot);

    QDBusConnection bus_;
    QString name_;
    QString consequence_;
    Messages& messages_;
    bool claimed_ = false;
    bool owned_ = false;
};
