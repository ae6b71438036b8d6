#include "platform/MessageBox.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QMutex>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <vector>

#include "core/PostToUi.h"
#include "platform/ModalDialog.h"
#include "core/Trace.h"

namespace {
QMutex sinkMutex;
MessageSink& currentSink()
{
    static MessageSink sink;
    return sink;
}

bool logToFile(const QString& text, const QString& title)
{
    const QByteArray path = qgetenv("TUNELARK_MESSAGE_LOG");
    if (path.isEmpty())
        return false;
    QFile log(QString::fromLocal8Bit(path));
    if (log.open(QIODevice::Append)) {
        QString line = title + u'|' + text;
        line.replace(QStringLiteral("\r\n"), QStringLiteral("\\n")).replace(u'\n', QStringLiteral("\\n"));
        log.write(line.toUtf8() + '\n');
    }
    return true;
}

QMessageBox::Icon toQtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Stop: return QMessageBox::Critical;
    case MessageIcon::Exclamation: return QMessageBox::Warning;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

std::atomic<bool> boxesClosed{false};
// The boxes open now, innermost last (user-interface thread only).
std::vector<QPointer<QMessageBox>> openBoxes;

void showBox(const QString& text, const QString& title, MessageIcon icon, QWidget* owner, bool final = false)
{
    QMessageBox box(toQtIcon(icon), title, text, QMessageBox::Ok, owner);
    openBoxes.emplace_back(&box);
    traceEvent("message-box-shown");
    if (final)
        box.exec(); // the end has been asked for: only this box still shows
    else
        execModal(box);
    std::erase_if(openBoxes, [&box](const QPointer<QMessageBox>& open) { return !open || open == &box; });
}

void showOnThisThread(const QString& text, const QString& title, MessageIcon icon, QWidget* owner)
{
    if (!boxesClosed)
        showBox(text, title, icon, owner);
}

// Sink, then log; true when one of them took the message.
bool divert(const QString& text, const QString& title, MessageIcon icon)
{
    {
        QMutexLocker lock(&sinkMutex);
        if (currentSink()) {
            currentSink()(text, title, icon);
            return true;
        }
    }
    return logToFile(text, title);
}
} // namespace

void setMessageSink(MessageSink sink)
{
    QMutexLocker lock(&sinkMutex);
    currentSink() = std::move(sink);
}

void showFinalMessage(const QString& text, const QString& title, MessageIcon icon)
{
    if (!divert(text, title, icon) && QCoreApplication::instance())
        showBox(text, title, icon, nullptr, true);
}

void showMessage(const QString& text, const QString& title, MessageIcon icon, QWidget* owner)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        // Never wait here: the user-interface thread may be waiting for this
        // thread. Every message is shown there, in the order asked.
        postToUi([text, title, icon, guard = QPointer<QWidget>(owner)] { showMessage(text, title, icon, guard); });
        return;
    }
    if (divert(text, title, icon) || !app)
        return;
    showOnThisThread(text, title, icon, owner);
}

void closeAllMessageBoxes()
{
    boxesClosed = true;
    for (const QPointer<QMessageBox>& open : openBoxes) {
        if (QMessageBox* box = open.data())
            box->done(QMessageBox::Ok);
    }
}
