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
// The middle button and the mouse wheel are reported on their own (the
// player's play/stop and volume): on the embedded window, and a host's
// secondary activation; Qt's StatusNotifierItem drops a host's Scroll.
// Below the record's tooltip (the main form's caption) the icon may show
// detail lines, such as what plays.
// The icon is made once a tray host is there to show it: on X11 at once (Qt
// docks it in an XEmbed tray whenever one appears), elsewhere once a
// StatusNotifierItem host registers; Qt picks its kind of icon only once.
// isShownOnDesktop tells whether a host shows it now.

#include <QIcon>
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>
#include <QTimer>

class QMenu;
class TrayHostWatch;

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
    // Added, and a tray host shows it.
    bool isShownOnDesktop() const { return shown_; }
    // How often an XEmbed tray's coming and going is looked for.
    static constexpr int kTrayLookMs = 1000;
    int id() const { return kIconId; }
    QIcon icon() const { return icon_; }
    QString tooltip() const { return tooltip_; }

    // The tooltip as the record holds it: 64 characters or more are cut to 63.
    static QString recordTooltip(const QString& text);
    // The mouse message id of an activation; 0 for activations that send none.
    static int messageIdFor(QSystemTrayIcon::ActivationReason reason);
    // The mouse message id of a button released on the embedded icon window; 0 for none.
    static int releaseMessageIdFor(Qt::MouseButton button);

    // Lines shown below the record's tooltip; empty for none. Each line is
    // cut to the record's width, ending in "…".
    void setDetail(const QString& detail);
    QString detail() const { return detail_; }
    // What the desktop shows: the record's tooltip, then the detail lines.
    QString shownTooltip() const;
    static QString composeTooltip(const QString& recordTooltip, const QString& detail);

    // One notch of a common mouse wheel.
    static constexpr int kWheelNotch = 120;
    // Adds a wheel turn (in eighths of a degree, up positive) to what is
    // left of the turns before; emits wheelTurned for every whole notch.
    void turnWheel(int angleDelta);
    // Emits mouseMessage(messageId) from the event loop, once the focus
    // has settled; a later click while one waits replaces it.
    void report(int messageId);
    // How long a click waits at most for the focus to leave a closed window.
    static constexpr int kFocusSettleMs = 1000;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void mouseMessage(int messageId);
    // The middle button was released on the icon (or the host's secondary activation).
    void middleClicked();
    // notches: whole notches of the wheel over the icon, up positive.
    void wheelTurned(int notches);
    void shownOnDesktopChanged(bool shown);

private:
    void onActivated(QSystemTrayIcon::ActivationReason reason);
    void reportWaiting();
    void showTooltip();
    // The QSystemTrayIcon, once a host may show it.
    void makeTrayWhenHostable();
    void updateShown();

    int waitingMessage_ = 0;
    QMetaObject::Connection focusMoved_;
    QTimer focusSettle_;

    QSystemTrayIcon* tray_ = nullptr;
    TrayHostWatch* hosts_ = nullptr; // made with the first add
    bool statusNotifierKind_ = false; // the kind Qt chose when the icon was made
    QTimer trayLook_;                 // the XEmbed tray's coming and going
    bool shown_ = false;
    QIcon icon_;
    QString tooltip_;
    QString detail_;
    int wheelRest_ = 0; // eighths of a degree short of a notch
    bool added_ = false;
};
