#pragma once
// Shows a MenuModel as actions of a QMenu, before the action `before` (at
// the end when it is null), and reports clicks and openings to the model.
// Captions are shown as they stand: "&" is no mnemonic.
//
// A menu with more items than anyone can pick from shows the first
// kShownLimit of them and its last `tail` items (the command items of a
// station list); the model keeps them all. Qt inserts an action at a cost
// that grows with the menu, so this bound keeps filling and clearing a
// model linear at any size.

#include <QObject>
#include <QString>
#include <vector>

class MenuModel;
class QAction;
class QMenu;

class MenuView : public QObject {
    Q_OBJECT
public:
    static constexpr int kShownLimit = 1000;

    MenuView(MenuModel& model, QMenu* menu, QAction* before = nullptr, int tail = 0, QObject* parent = nullptr);
    ~MenuView() override;

    // The action showing model item index; null when that item is not shown.
    QAction* action(int index) const;
    QMenu* menu() const { return menu_; }
    MenuModel& model() const { return model_; }

    // Gives item index a submenu; its opening is reported to the model.
    void setSubmenu(int index, QMenu* submenu);

    // "&" doubled so that Qt shows it instead of taking it as a mnemonic.
    static QString displayText(const QString& caption);

private:
    bool isShown(int index) const;
    void rebuild();
    void onAppended(int first);
    void onTruncated(int keep);
    void apply(int index);
    QAction* insertAction(int index, QAction* before);
    void removeActionsFrom(size_t position);

    MenuModel& model_;
    QMenu* menu_;
    QAction* before_;
    int tail_;
    // Shown actions in menu order with their model indexes.
    std::vector<std::pair<int, QAction*>> shown_;
    std::vector<std::pair<int, QMenu*>> submenus_;
};
