#pragma once
// The favorites organiser: a list of the favorites with a check box per row;
// "Remove" drops the checked rows, "OK" hands the list back, "Cancel" only
// hides the window; "Export..." and "Import..." ask for a playlist file.
// Not modal; loaded hidden at start and kept until shutdown.

#include <QWidget>
#include <functional>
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
    // The list anew from entries, the rows removed since fill still left out.
    void refill(const std::vector<Station>& entries);

    // Asks the user for a playlist file to write (save) or read; empty when
    // none was chosen. The file dialog unless replaced (tests).
    using FileChooser = std::function<QString(QWidget* parent, bool save, const QString& filter)>;
    void setFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
    std::vector<Station> rows() const;

    // The title and the captions of the buttons.
    void applyTexts(const Texts& texts) override;

    QTreeWidget* ListView1 = nullptr;
    QPushButton* Command1 = nullptr; // Remove
    QPushButton* Command2 = nullptr; // OK
    QPushButton* Command3 = nullptr; // Cancel
    QPushButton* Command4 = nullptr; // Export...
    QPushButton* Command5 = nullptr; // Import...

signals:
    // "OK": the rows removed since the list was filled go from the
    // favorites (those added meanwhile stay).
    void accepted(const std::vector<Station>& removed);
    // A file was chosen: the rows shown go to it / its stations are imported.
    void exportRequested(const QString& path, const std::vector<Station>& rows);
    void importRequested(const QString& path);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateRemoveButton();
    void removeCheckedRows();
    void accept();
    void fitNameColumn();
    void addRow(const Station& entry);
    void exportChosen();
    void importChosen();

    std::vector<Station> removed_;
    FileChooser chooseFile_;
    QString filter_;
};
