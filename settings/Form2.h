#pragma once
// The settings dialog: five pages picked from the list on the left, "OK"
// applies them all at once to the settings globals, the main form's genre
// heads, the language and the own entries (special.dat); "Cancel" takes
// every page back to the settings in force. Not modal: the tray menus stay usable while
// it is open. Created hidden while the main form loads; the close command
// destroys it, and the next "Settings" builds a new one.

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

#include "core/TranslatableWindow.h"
#include "settings/ArrowRepeat.h"

class QCheckBox;
class QComboBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;
class QTreeWidget;
class Form5;
class Form6;
struct DirectoryModels;
struct ListEdits;

// The file dialog's question: caption, starting folder or file, filter.
struct FileRequest {
    QString startAt;
    QString filter;
};

class Form2 : public QWidget, public TranslatableWindow {
    Q_OBJECT
public:
    // What the main form gives the dialog: the specials reader and the texts
    // the translation starts from.
    class Host : public TranslatableWindow {
    public:
        virtual void specialreloaded() = 0;
        virtual const Texts& texts() const = 0;
    };

    // The load: every control from the globals, the language box from the
    // user folder's lang folder, the own entries from special.dat and the
    // genre list from the genre heads of models, where "OK" also shows and
    // hides heads and sets maxentry. stepTimer null: a real timer.
    Form2(Host& host, DirectoryModels& models, StepTimer* stepTimer = nullptr, QWidget* parent = nullptr);
    ~Form2() override;

    // "Settings": genre check marks, language, numbers and the start at
    // login refreshed from the program's state; then shown (not modal).
    void open();
    // "OK", in its order; hides the window.
    void applySettings();
    // "Cancel": every page back to the settings in force and the own entries
    // back from the file; hides the window.
    void cancel();
    // The own entries anew from special.dat (the user's, else the
    // installation's); edits not yet saved are dropped.
    void loadOwnEntries();
    // The own entries from special.dat as it is now, with the edits not yet
    // saved applied to it (another program may have changed the file).
    void refreshOwnEntries();

    // The translation: every element of the table, a hidden entry dialog
    // created for each kind that has none, the genre list rebuilt and the
    // author line of the configured language.
    void applyTexts(const Texts& texts) override;
    // List1 anew from the genre heads, checked where the head is visible.
    void fillGenreList();
    // Label2: the author line of name, or "Please Restart the Program!" for
    // the built-in entry and a file that has gone.
    void showLanguageAuthor(const QString& name);
    void selectPage(int page);

    // Own-entries buttons.
    void newEntry();
    void removeEntry();
    void editEntry();
    void updateEntryButtons();

    // Dialogs the tests answer: the Yes/No question and the file dialog
    // (an empty answer is a cancel). Real boxes by default.
    std::function<bool(const QString& text)> askYesNo;
    // A message the user must read (OK only); a real box by default.
    std::function<void(const QString& text)> tell;
    std::function<QString(const FileRequest& request)> pickFile;
    // Runs while an entry dialog is open (tests fill it in); by default
    // the dialog runs modally.
    std::function<void(QDialog& dialog)> runEntryDialog;
    // The executable the login entry starts; the running program by default.
    QString autostartExecutable;

    // True while an entry dialog or the Yes/No question waits for the user
    // (their nested loops run on this window's stack); closeOpenDialogs
    // ends them, so that the window can go once control is back.
    bool isWaitingForUser() const { return waitingForUser_ > 0; }
    void closeOpenDialogs();

    Form5* form5() const { return form5_.get(); }
    Form6* form6() const { return form6_.get(); }
    // The note under the player command (empty when the command is fine).
    QString playerNote() const;

    // Controls by their names.
    QListWidget* List2 = nullptr; // pages
    QPushButton* Command3 = nullptr; // OK
    QPushButton* Command4 = nullptr; // Cancel
    QGroupBox* Frame3 = nullptr;  // page 0
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QCheckBox* Check3 = nullptr;  // start at login
    QCheckBox* Check4 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QComboBox* ic1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label7 = nullptr;
    QLineEdit* Text1 = nullptr;   // maxentry
    QToolButton* Image1 = nullptr;
    QToolButton* Image2 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Text2 = nullptr;   // maxchar
    QToolButton* Image4 = nullptr;
    QToolButton* Image3 = nullptr;
    QGroupBox* Frame4 = nullptr;  // page 1
    QRadioButton* Option1[3] = {};
    QLineEdit* Text3 = nullptr;   // player command
    QPushButton* Command5 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* LabelPlayerNote = nullptr;
    QCheckBox* Check5 = nullptr;
    QGroupBox* Frame2 = nullptr;  // page 2
    QListWidget* List1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QGroupBox* Frame5 = nullptr;  // page 3
    QTreeWidget* ListView1 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* Command8 = nullptr;
    QGroupBox* Frame6 = nullptr;  // page 4
    QLabel* Label4 = nullptr;
    QComboBox* Combo1 = nullptr;
    QLabel* Label5 = nullptr;
    QComboBox* Combo2 = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* Text4 = nullptr;
    QPushButton* Command9 = nullptr;
    QLabel* Label9 = nullptr;
    QLineEdit* Text5 = nullptr;
    QPushButton* Command10 = nullptr;

    int ownEntriesChanged = 0;
    int leftChoice = 0;
    int rightChoice = 0;

signals:
    // The close command: the window is being destroyed.
    void closedBySystem();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setTexts(const Texts& texts);
    void buildPages();
    void layOut();
    void buildProgramPage();
    void buildPlayerPage();
    void buildGenrePage();
    void buildOwnEntriesPage();
    void buildSystrayPage();
    void connectControls();
    void loadFromGlobals();
    // Every page from the settings globals, the host and special.dat.
    void showSettingsInForce();
    // The language box at the configured language; where the box has no
    // such entry it keeps its selection, or takes the built-in entry.
    void showConfiguredLanguage(bool builtInWhenMissing = false);
    // The genre check marks and the two numbers from the program's state.
    void showGenresAndNumbers();
    void languageSelected(int index);
    void leftSelected(int index);
    void rightSelected(int index);
    void checkNumericField(QLineEdit* field);
    void browse(QLineEdit* field, bool forPlayer);
    void writeOwnEntries();
    ListEdits ownEntryEdits() const;
    void showOwnEntries(const ListEdits& edits);
    void updatePlayerNote();
    void connectArrow(QToolButton* image, ArrowRepeat& repeat);
    // Runs a nested wait for the user (for dialog, when it is known here),
    // counted in waitingForUser_.
    template <typename Wait>
    auto waitForUser(QDialog* dialog, Wait wait);

    Host& host_;
    DirectoryModels& models_;
    std::unique_ptr<StepTimer> ownTimer_;
    StepTimer& timer_;
    std::unique_ptr<ArrowRepeat> maxentryUp_, maxentryDown_, maxcharUp_, maxcharDown_;
    std::unique_ptr<Form5> form5_;
    std::unique_ptr<Form6> form6_;
    QGroupBox* pages_[5] = {};
    int waitingForUser_ = 0;
    QPointer<QDialog> openDialog_; // the dialog waited for, if any
    QStringList removedOwnEntries_; // file lines of the own entries removed since the last reading
    bool ownEntriesRefreshDue_ = false;
    QString languageLineAtOpen_; // Label2 as "Settings" showed it
};
