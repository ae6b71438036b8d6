#pragma once
// What the program hands to the desktop: addresses and files to open, and
// player commands to start. Tests hand in a recording one.

#include <QString>

class QWidget;

class DesktopShell {
public:
    virtual ~DesktopShell() = default;
    // A web address or file, opened with the desktop's opener for it.
    virtual void open(const QString& target) = 0;
    // A player command line, started without a shell.
    virtual void runCommand(const QString& commandLine) = 0;
};

// The real desktop (shellOpen and shellRunCommand).
class SystemShell : public DesktopShell {
public:
    explicit SystemShell(QWidget* owner = nullptr) : owner_(owner) {}
    void open(const QString& target) override;
    void runCommand(const QString& commandLine) override;

private:
    QWidget* owner_;
};
