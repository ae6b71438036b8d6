#pragma once
// The favorites organiser: a list of the favorites with a check box per row;
// "Remove" drops the checked rows, "OK" hands the list back, "Cancel" only
// hides the window. Not modal; loaded hidden at start and kept until shutdown.

#include <QWidget>
#include <vector>

#include "core/TranslatableWindow.h"
#include "traymenu/FavoritesList.h"

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class EditFavs : public QWidget, public TranslatableWindow {
    Q_OBJECT
public:
    explicit EditFavs(QWidget* parent = nullptr);

    // Empties the list, fills it with entries and disables "Remove".
    void fill(const std::vector<Station>& entries);
    std::vector<Station> rows() const;

    // The title and the captions of the buttons.
    void applyTexts(const Texts& texts) override;

    QTreeWidget* ListView1 = nullptr;
    QPushButton* Command1 = nullptr; // Remove
    QPushButton* Command2 = nullptr; // OK
    QPushButton* Command3 = nullptr; // Cancel

signals:
    // "OK": the rows removed since the list was filled go from the
    // favorites (those added meanwhile stay).
    void accepted(const std::vector<Station>& removed);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateRemoveButton();
    void removeCheckedRows();
    void accept();
    void fitNameColumn();

    std::vector<Station> removed_;
};
