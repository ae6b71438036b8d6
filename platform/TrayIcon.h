#pragma once
// The notification-area icon of the main form. It keeps one icon record
// (id 1, icon, tooltip) and reports mouse actions on the icon as the mouse
// message ids the main form's tray callback expects: 514 when the left
// button was released, 517 when the right button was released.
// Where the icon is a window embedded in the tray (XEmbed on X11) the
// buttons are watched on that window, so a menu opens on the release, not
// on the press as Qt reports it; where the tray host reports only clicks
// (StatusNotifierItem) the click is taken as the release.
// A click that comes while the focus still lies with a window that has just
// closed is reported once the focus has left it: the application turns
// inactive then, and that closes any menu already open.

#include <QIcon>
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>
#include <QTimer>

class QMenu;

// The tray as the main form uses it; tests hand in a recording one.
class TrayService {
public:
    virtual ~TrayService() = default;
    // The actions of trayIcon: 0 add, 1 delete, 2 modify; any other only fills the record.
    virtual void apply(int action, const QIcon& icon, const QString& tooltip) = 0;
    // Pops menu up at the pointer and returns when it closes.
    virtual void popUp(QMenu* menu) = 0;
};

class TrayIcon : public QObject, public TrayService {
    Q_OBJECT
public:
    static constexpr int kIconId = 1;
    static constexpr int kMouseMove = 512;
    static constexpr int kLeftButtonDown = 513;
    static constexpr int kLeftButtonUp = 514;
    static constexpr int kRightButtonDown = 516;
    static constexpr int kRightButtonUp = 517;
    // The record holds 64 characters including the closing NUL.
    static constexpr int kTooltipWidth = 64;

    // The actions of trayIcon: 0 add, 1 delete, 2 modify.
    enum Action { Add = 0, Delete = 1, Modify = 2 };

    explicit TrayIcon(QObject* parent = nullptr);
    ~TrayIcon() override;

    // Fills the record with icon and tooltip and performs action; any other
    // action only fills the record. Results of the desktop are ignored.
    void apply(int action, const QIcon& icon, const QString& tooltip) override;
    void popUp(QMenu* menu) override;

    bool isAdded() const { return added_; }
    int id() const { return kIconId; }
    QIcon icon() const { return icon_; }
    QString tooltip() const { return tooltip_; }

    // The tooltip as the record holds it: 64 characters or more are cut to 63.
    static QString recordTooltip(const QString& text);
    // The mouse message id of an activation; 0 for activations that send none.
    static int messageIdFor(QSystemTrayIcon::ActivationReason reason);
    // The mouse message id of a button released on the embedded icon window; 0 for none.
    static int releaseMessageIdFor(Qt::MouseButton button);
    // Emits mouseMessage(messageId) from the event loop, once the focus
    // has settled; a later click while one waits replaces it.
    void report(int messageId);
    // How long a click waits at most for the focus to leave a closed window.
    static constexpr int kFocusSettleMs = 1000;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void mouseMessage(int messageId);

private:
    void onActivated(QSystemTrayIcon::ActivationReason reason);
    void reportWaiting();

    int waitingMessage_ = 0;
    QMetaObject::Connection focusMoved_;
    QTimer focusSettle_;

    QSystemTrayIcon* tray_ = nullptr;
    QIcon icon_;
    QString tooltip_;
    bool added_ = false;
};
