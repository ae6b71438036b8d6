#pragma once
// The main form's unload: releases the audio engine, writes settings.cfg and
// the lists, unloads the windows, removes the tray icon and ends the
// program. Runs once, however the end was asked for.

#include "core/SettingsFile.h"

#include <QString>
#include <QStringList>
#include <functional>

class AuxiliaryWindows;
class Form1;
class MessageOutput;

enum class ShutdownCause {
    Quit,       // the user chose "Quit": a failure may be shown in a message box
    SessionEnd, // the desktop session ends: nothing may wait for the user
    Signal,     // SIGTERM, SIGINT or SIGHUP: likewise
};

// The main form's pieces, in the order they run; the own entries writer and
// the windows' unload are those of the windows above the form, which know
// the specials lock and every window's place in the order.
struct ShutdownSteps {
    std::function<void()> freeAudio;
    std::function<MainSettings()> settingsForWriting;
    std::function<bool()> writeFavorites;
    std::function<bool()> writeSpecials;
    std::function<void()> unloadWindows;
    std::function<void()> removeTrayIcon;

    static ShutdownSteps of(Form1& form, AuxiliaryWindows& windows);
};

class ShutdownSequence {
public:
    ShutdownSequence(ShutdownSteps steps, MessageOutput& messages) : steps_(std::move(steps)), messages_(messages) {}

    // Runs every step even when a write fails, then tells the user once
    // about all failed writes (after Quit in a box waited for, else on
    // stderr and without waiting) and quits the application. Later calls do nothing.
    void run(ShutdownCause cause);
    bool hasRun() const { return hasRun_; }

    // The one message about the files that could not be written (their
    // descriptions, e.g. "the settings"); empty when nothing failed.
    static QString failureMessage(const QString& folder, const QStringList& failed);

private:
    ShutdownSteps steps_;
    MessageOutput& messages_;
    bool hasRun_ = false;
};
