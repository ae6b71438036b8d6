#pragma once
// Form4: the first-start language chooser, shown modally before the splash
// when no settings file exists yet. While the user looks through the
// languages it previews three of its own texts in the selected one.

#include <QDialog>
#include <QString>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

// The three texts of the chooser a language file can preview.
struct ChooserCaptions {
    QString frame1; // 0002
    QString label1; // 0003, "\n" for a line break
    QString frame2; // 0004
    bool operator==(const ChooserCaptions&) const = default;
};

// shownNow with the entries 0002 to 0004 of the file at path applied (the
// last of each counting); "\n" in 0003 becomes a line break. Captions the
// file does not set keep what they show.
ChooserCaptions previewCaptions(ChooserCaptions shownNow, const QString& path);

class Form4 : public QDialog {
    Q_OBJECT
public:
    explicit Form4(QWidget* parent = nullptr);

    // Shows the chooser and returns when it closes. OK sets
    // globals().language to the chosen file name, or "0" for the built-in
    // English texts; any other way of closing leaves it as it was.
    void showModal();

    // The preview of box entry index.
    void previewEntry(int index);
    // "OK": the choice into globals().language; closes the window.
    void confirm();

    QLabel* Label2 = nullptr;    // product name
    QGroupBox* Frame1 = nullptr; // "First Start"
    QLabel* Picture1 = nullptr;
    QLabel* Label1 = nullptr;    // "You can find the Program on the Systray!"
    QGroupBox* Frame2 = nullptr; // "Select your Language"
    QComboBox* ic1 = nullptr;
    QPushButton* Command1 = nullptr; // OK

    ChooserCaptions captions() const;

private:
    void show(const ChooserCaptions& captions);

    ChooserCaptions savedCaptions_;
};
