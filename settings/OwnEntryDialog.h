#pragma once
// The own-entry dialogs of the settings dialog: Form5 "Add Own Entry"
// appends a row to the own-entries list, Form6 "Edit Entry" changes the
// focused one. Modal over the settings dialog; each exists only while it is
// shown (or, hidden, from a translation until it is shown), so a new one
// shows the built-in texts.

#include <QDialog>

#include "core/TranslatableWindow.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class OwnEntryDialog : public QDialog, public TranslatableWindow {
    Q_OBJECT
public:
    // Label1, Label2, Command1 and Command2 of both dialogs, and the title
    // (titleId: AddOwnEntryTitle for Form5, EditEntryTitle for Form6).
    void applyTexts(const Texts& texts) override;

    QLabel* Label1 = nullptr;   // "Title"
    QLineEdit* Text1 = nullptr; // title
    QLabel* Label2 = nullptr;   // "Stream URL"
    QLineEdit* Text2 = nullptr; // stream address
    QPushButton* Command1 = nullptr; // OK
    QPushButton* Command2 = nullptr; // Cancel

    // OK enabled exactly when the title holds a character and the address is
    // one a list file takes (http or https); evaluated when
    // the title field loses the focus and when the address changes or
    // loses the focus.
    void updateOkButton();

protected:
    OwnEntryDialog(QTreeWidget& list, int titleId, QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;
    virtual void confirm() = 0;

    QTreeWidget& list_; // ListView1 of the settings dialog

private:
    int titleId_;
};

class Form5 : public OwnEntryDialog {
    Q_OBJECT
public:
    explicit Form5(QTreeWidget& list, QWidget* parent = nullptr);

protected:
    // Appends the row and makes it the selected, focused one.
    void confirm() override;
};

class Form6 : public OwnEntryDialog {
    Q_OBJECT
public:
    explicit Form6(QTreeWidget& list, QWidget* parent = nullptr);
    // The focused row's title and address into the fields.
    void fill(const QString& title, const QString& address);

protected:
    // The focused row takes both fields.
    void confirm() override;
};

// The tooltip of the address column of a row.
inline const QString kStreamUrlTip = QStringLiteral("The Stream URL");
