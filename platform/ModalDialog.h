#pragma once
// Modal dialogs as nested loops that the end of the program can close.

class QDialog;

// Runs dialog.exec(); the end of the program rejects a dialog that waits.
// Once the end has been asked for, no dialog shows: the result is
// QDialog::Rejected at once.
int execModal(QDialog& dialog);
