#pragma once
// Files of the user that this run found but could not read. They may hold
// the only copy of the user's lists or settings, so no write or delete of
// this run touches them; the user is told about them once.

#include <QString>
#include <QStringList>

void keepAsFound(const QString& path);
bool isKeptAsFound(const QString& path);

// The one message about the kept files not yet told of; empty when there are
// none. Each file is told of once.
QString takeKeptFilesMessage();

// Forgets every kept file (a new run in the tests).
void forgetKeptFiles();
