#pragma once
// Things a user file's name can stand for that are no file to read whole:
// a FIFO nobody writes to, a link to an endless device, a file far larger
// than any the program writes (sparse, so it costs no disk), and a folder.

#include <QString>
#include <vector>

enum class OddFile { Fifo, EndlessDevice, Huge, Folder };

// Every kind, for a table of cases.
const std::vector<OddFile>& allOddFiles();

const char* oddFileName(OddFile kind);

// Puts the odd file at path (folders above it are made); false on failure.
// A huge file is 200 MiB long.
bool makeOddFile(const QString& path, OddFile kind);

// True when path still is the odd file that was put there.
bool isOddFileAsMade(const QString& path, OddFile kind);
