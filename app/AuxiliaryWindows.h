#pragma once
// The windows the main form's menus lead to that live above it: the hidden
// hand-off window, loaded early in the main form's load, and the about
// dialog, loaded when "About" is first chosen. Here too is the order in
// which the shutdown unloads every window.

#include <QString>
#include <memory>

#include "core/TranslatableWindow.h"
#include "handoff/SpecialsRebuild.h"

class AboutDialog;
class DesktopShell;
class Form1;
class HandoffWindow;
class QDBusConnection;

class AuxiliaryWindows : public SpecialsHost, private TranslatableWindow {
public:
    AuxiliaryWindows(Form1& form, DesktopShell& shell);
    ~AuxiliaryWindows() override;

    // Loads the hand-off window and serves it on bus; without the bus the
    // program runs on without hand-off.
    void loadHandoff(const QDBusConnection& bus);

    // The shutdown's own entries writer: under the specials lock, from the
    // file as a sender may have left it.
    bool writeSpecials();
    // Every window of the program, in the order the shutdown unloads them.
    void unloadWindows();

    HandoffWindow* handoff() const { return handoff_.get(); }
    AboutDialog& about() { return *about_; }

private:
    // SpecialsHost
    void rebuildSpecials(const QString& path) override;
    void showSpecialsHead() override;
    void rereadFavorites() override;
    void saveFavorites() override;

    // TranslatableWindow: a loaded about dialog takes a new language at
    // once; one loaded later reads the main form's texts when it is built.
    void applyTexts(const Texts& texts) override;


    Form1& form_;
    std::unique_ptr<HandoffWindow> handoff_;
    std::unique_ptr<AboutDialog> about_;
};
