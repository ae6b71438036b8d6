#pragma once
// The external player command of the settings dialog: its first word must
// name a program, by a path or by a name found on PATH.

#include <QString>

// The command's first word as the launcher takes it (blanks separate,
// double quotes group, so a quoted path may hold blanks); empty for none.
QString playerCommandWord(const QString& command);

// The program the command's first word names: a word holding "/" must be
// an executable file, any other word is looked up on PATH. Empty when there
// is none.
QString playerProgram(const QString& command);
