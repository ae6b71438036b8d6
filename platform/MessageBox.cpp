#include "platform/MessageBox.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QMetaObject>
#include <QMutex>
#include <QThread>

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

void showOnThisThread(const QString& text, const QString& title, MessageIcon icon, QWidget* owner)
{
    QMessageBox box(toQtIcon(icon), title, text, QMessageBox::Ok, owner);
    box.exec();
}
} // namespace

void setMessageSink(MessageSink sink)
{
    QMutexLocker lock(&sinkMutex);
    currentSink() = std::move(sink);
}

void showMessage(const QString& text, const QString& title, MessageIcon icon, QWidget* owner)
{
    {
        QMutexLocker lock(&sinkMutex);
        if (currentSink()) {
            currentSink()(text, title, icon);
            return;
        }
    }
    if (logToFile(text, title))
        return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    if (QThread::currentThread() == app->thread()) {
        showOnThisThread(text, title, icon, owner);
        return;
    }
    QMetaObject::invokeMethod(app, [=] { showOnThisThread(text, title, icon, owner); },
                              Qt::BlockingQueuedConnection);
}
