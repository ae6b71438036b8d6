#pragma once
// The about dialog: a skinned window with the program's name and version,
// the terms of use, lines and areas that open the program's web pages, and
// the buttons Donate, Updates and OK. Its texts are set once, when it is
// built (the load handler); afterwards it is only shown and hidden.

#include <QWidget>

#include "about/AboutLinks.h"
#include "skin/ElidedLabel.h"

class DesktopShell;
class PictureButton;
class QLabel;
class QPlainTextEdit;
class Texts;

class Form3 : public QWidget {
    Q_OBJECT
public:
    // shell opens the pages; texts gives the button captions and the notice.
    Form3(const Texts& texts, AboutLinks links, DesktopShell& shell, QWidget* parent = nullptr);

    // Controls, named as the language step knows them.
    QLabel* Picture1 = nullptr;        // skin picture
    QLabel* Label3 = nullptr;          // "Tunelark 1.1.5"
    QPlainTextEdit* Text1 = nullptr;   // terms of use
    QLabel* Label1 = nullptr;          // click area over the logo: directory home
    QLabel* basslab = nullptr;         // click area: audio engine's site
    QLabel* Label5 = nullptr;          // directory line
    QLabel* Label6 = nullptr;          // maker line
    PictureButton* Picture4 = nullptr; // Donate
    PictureButton* Picture3 = nullptr; // Updates
    PictureButton* Picture2 = nullptr; // OK
    // The buttons' captions.
    ElidedLabel* Label7 = nullptr;
    ElidedLabel* Label4 = nullptr;
    ElidedLabel* Label2 = nullptr;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PictureButton* makeButton(const QString& caption, int x);
    void resetFacesAndHide();
    void openUpdatePage();

    AboutLinks links_;
    DesktopShell& shell_;
};
