#pragma once
// Hands a web address, a document or a player command to the desktop.
// Addresses and files go to the desktop's opener; a command line is split
// into words and started without a shell, so no text from a playlist or a
// page can inject a command. Never waits for the opened program; failures
// stay silent.

#include <QString>
#include <QStringList>

class QWidget;

// Web address or file (the opener the user chose for it).
void shellOpen(QWidget* owner, const QString& target);

// A player command line: the first word is the program, the rest are its
// arguments, started detached.
void shellRunCommand(QWidget* owner, const QString& commandLine);

// The words of a command line: blanks separate, double quotes group.
QStringList splitCommandLine(const QString& commandLine);
