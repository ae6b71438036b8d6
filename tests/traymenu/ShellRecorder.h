#pragma once
// What the main form handed to the desktop during a test, instead of
// starting a player.

#include <QStringList>

struct ShellCalls {
    QStringList opened;   // shellOpen targets
    QStringList commands; // shellRunCommand command lines
};

ShellCalls& shellCalls();
