#pragma once
// The search window: a frameless skinned modal window asking for the term of
// a directory search. Only hidden between uses, so it shows the term typed last.

#include <QDialog>

#include "core/TranslatableWindow.h"
#include "skin/ElidedLabel.h"

class QLabel;
class QLineEdit;
class PictureButton;

class SearchForm : public QDialog, public TranslatableWindow {
    Q_OBJECT
public:
    explicit SearchForm(QWidget* parent = nullptr);
    ~SearchForm() override;

    // Shows the window modally until it is hidden; the term as typed, or
    // kCancelledTerm when the search was cancelled.
    QString askForTerm();

    static inline const QString kCancelledTerm = QStringLiteral("-");

    // The heading and the prompt.
    void applyTexts(const Texts& texts) override;

    // Controls, named as the language step knows them.
    QLabel* Picture1 = nullptr; // skin picture
    // Lines on the fixed picture: what does not fit ends in "…".
    ElidedLabel* Label3 = nullptr; // heading
    ElidedLabel* Label2 = nullptr; // prompt
    QLineEdit* Text1 = nullptr; // the term
    PictureButton* Picture2 = nullptr; // OK
    ElidedLabel* Label1 = nullptr;         // caption on OK
    PictureButton* Picture3 = nullptr; // Cancel
    ElidedLabel* Label5 = nullptr;         // caption on Cancel

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void done(int result) override;
};
