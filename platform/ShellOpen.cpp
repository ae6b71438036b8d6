#include "platform/ShellOpen.h"

#include "platform/DesktopShell.h"

#include <QCursor>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QUrl>

namespace {

// The hourglass shows exactly while the hand-over runs.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// An address with a scheme goes as it is; anything else names a file.
// A one-letter scheme would be a drive letter, which this desktop has not.
QUrl targetUrl(const QString& target)
{
    if (!target.startsWith(QLatin1Char('/'))) {
        const QUrl url(target, QUrl::StrictMode);
        if (url.isValid() && url.scheme().size() > 1)
            return url;
    }
    return QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
}

} // namespace

void shellOpen(QWidget* /*owner*/, const QString& target)
{
    if (target.isEmpty())
        return;
    WaitCursor wait;
    // The desktop's opener runs detached; its result is not examined.
    QDesktopServices::openUrl(targetUrl(target));
}

void shellRunCommand(QWidget* /*owner*/, const QString& commandLine)
{
    QStringList words = splitCommandLine(commandLine);
    if (words.isEmpty())
        return;
    WaitCursor wait;
    const QString program = words.takeFirst();
    // No shell between us and the program: every word is one argument.
    QProcess::startDetached(program, words);
}

QStringList splitCommandLine(const QString& commandLine)
{
    QStringList words;
    QString word;
    bool inWord = false; // a quoted empty text is still a word
    bool quoted = false;
    for (const QChar c : commandLine) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == QLatin1Char(' ') || c == QLatin1Char('\t'))) {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
        } else {
            word.append(c);
            inWord = true;
        }
    }
    if (inWord)
        words.append(word);
    return words;
}

void SystemShell::open(const QString& target)
{
    shellOpen(owner_, target);
}

void SystemShell::runCommand(const QString& commandLine)
{
    shellRunCommand(owner_, commandLine);
}
