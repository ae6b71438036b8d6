#pragma once
// What the directory needs of the program above it: the tray's busy look, the
// main form's caption and a box for what the user must know. Everything else
// it reads from and writes to the models it is handed (core/DirectoryModels).

#include <QString>

class DirectoryHost {
public:
    virtual ~DirectoryHost() = default;
    virtual void setWorkingIcon() = 0;
    virtual void setNormalIcon() = 0;
    virtual void setFormCaption(const QString& caption) = 0; // "Loading Data" / "Tunelark"
    virtual void report(const QString& message) = 0;         // a failure the user must know of
};
