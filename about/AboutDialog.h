#pragma once
// "About": the dialog is built at its first showing (its load handler runs
// once) and stays, hidden between uses, until the shutdown unloads it.

#include <QString>
#include <memory>

#include "about/AboutLinks.h"

class DesktopShell;
class Form3;
class Texts;

class AboutDialog {
public:
    AboutDialog(const Texts& texts, AboutLinks links, DesktopShell& shell);
    ~AboutDialog();

    // The menu item: loads the dialog the first time, then shows it.
    void show();
    // Destroys the dialog; a later show() would load it anew.
    void unload();

    Form3* window() const { return form_.get(); }
    int loads() const { return loads_; }

private:
    const Texts& texts_;
    AboutLinks links_;
    DesktopShell& shell_;
    std::unique_ptr<Form3> form_;
    int loads_ = 0;
};
