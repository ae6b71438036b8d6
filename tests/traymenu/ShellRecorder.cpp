// Tests must never start the desktop's player: these take the place of the
// desktop hand-over in the test binary and only record what was asked.
#include "tests/traymenu/ShellRecorder.h"

#include "platform/ShellOpen.h"

ShellCalls& shellCalls()
{
    static ShellCalls calls;
    return calls;
}

__attribute__((weak)) void shellOpen(QWidget*, const QString& target)
{
    shellCalls().opened.append(target);
}

__attribute__((weak)) void shellRunCommand(QWidget*, const QString& commandLine)
{
    shellCalls().commands.append(commandLine);
}
