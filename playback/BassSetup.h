#pragma once
// Start-up of the audio engine and the one routine that reports its failures.

#include <QString>
#include <cstdint>

class Messages;

// Loads and checks the engine in the installation folder, initialises it,
// loads the AAC plug-in, restores the last playlist and puts the player
// into its idle state. A missing or wrong engine ends the program at once.
void initbass(Messages& messages);

// Shows the engine's error of the calling thread with text as the failed
// action. Call it on the thread whose engine call failed, with messages
// that may be called there.
void basserror(Messages& messages, const QString& text);

// The message basserror shows for an error code.
QString bassErrorText(const QString& text, int code);

// Upper 16 bits of value, as 0..65535.
int32_t HiWord(int32_t value);

// Exit status of the immediate termination after a fatal engine problem.
inline constexpr int kEngineFailureExitCode = 1;
