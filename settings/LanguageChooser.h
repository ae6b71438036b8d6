#pragma once
// Form4: the first-start language chooser, shown modally before the splash
// when no settings file exists yet.

#include <QDialog>

class Form4 : public QDialog {
    Q_OBJECT
public:
    explicit Form4(QWidget* parent = nullptr);

    // Shows the chooser and returns when it closes; sets globals().language
    // to the chosen file name, or "0" for the built-in English texts.
    void showModal();
};
