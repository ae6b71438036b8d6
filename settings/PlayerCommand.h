#pragma once
// The external player command of the settings dialog: its first word must
// name a program, by a path or by a name found on PATH.

#include <QString>

// The program the command's first word names (the word split off by
// blanks, see splitWords): a word holding "/" must be an executable file,
// any other word is looked up on PATH. Empty when there is none.
QString playerProgram(const QString& command);
