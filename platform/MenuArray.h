#pragma once
// A menu control array: a run of items in a QMenu, indexed from 0, with a
// Caption, a hidden Tag, a check mark, a visible and an enabled flag each.
// Element 0 always exists; elements are appended and removed at the end, and
// a click reports the element index. The Caption "-" makes a separator.
// Captions are shown as they stand: "&" is no mnemonic.

#include <QObject>
#include <QString>
#include <vector>

class QAction;
class QMenu;

class MenuArray : public QObject {
    Q_OBJECT
public:
    // The elements live in menu, before the action `before` (at the end when
    // it is null). Element 0 is created here with an empty caption.
    explicit MenuArray(QMenu* menu, QAction* before = nullptr, QObject* parent = nullptr);
    ~MenuArray() override;

    int count() const { return static_cast<int>(elements_.size()); }
    int lastIndex() const { return count() - 1; }
    bool isValidIndex(int index) const { return index >= 0 && index < count(); }

    // Appends a visible, unchecked element; returns its index.
    int append(const QString& caption, const QString& tag = {});
    // Destroys every element but element 0 (whose state stays).
    void clearToFirst() { truncate(1); }
    // Keeps the first keep elements (at least one).
    void truncate(int keep);
    void removeLast() { truncate(count() - 1); }

    QString caption(int index) const;
    void setCaption(int index, const QString& caption);
    QString tag(int index) const;
    void setTag(int index, const QString& tag);
    bool isChecked(int index) const;
    void setChecked(int index, bool checked);
    void clearChecks();
    bool isVisible(int index) const;
    void setVisible(int index, bool visible);
    bool isEnabled(int index) const;
    void setEnabled(int index, bool enabled);

    // Gives element index a submenu; its opening is reported as opened(index).
    void setSubmenu(int index, QMenu* submenu);

    QMenu* menu() const { return menu_; }
    QAction* action(int index) const;

    // "&" doubled so that Qt shows it instead of taking it as a mnemonic.
    static QString displayText(const QString& caption);

signals:
    void clicked(int index);
    void opened(int index);

private:
    struct Element {
        QAction* action = nullptr;
        QString caption;
        QString tag;
        bool checked = false;
    };
    QAction* createAction(int index);
    void applyCaption(Element& element);
    void applyChecked(Element& element);
    void onTriggered(int index);

    QMenu* menu_;
    QAction* before_;
    std::vector<Element> elements_;
};
