#include "app/MessageLog.h"

#include <QFile>

void MessageLog::show(const QString& text, const QString& title, MessageIcon)
{
    QFile log(path_);
    if (!log.open(QIODevice::Append))
        return;
    QString line = title + u'|' + text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral("\\n")).replace(u'\n', QStringLiteral("\\n"));
    log.write(line.toUtf8() + '\n');
}

void MessageLog::showFinal(const QString& text, const QString& title, MessageIcon icon)
{
    show(text, title, icon);
}

void MessageLog::tell(const QString& text, const QString& title)
{
    show(text, title, MessageIcon::None);
}

std::unique_ptr<MessageOutput> messageOutputForEnvironment()
{
    const QByteArray path = qgetenv("TUNELARK_MESSAGE_LOG");
    if (path.isEmpty())
        return std::make_unique<MessageBoxes>();
    return std::make_unique<MessageLog>(QString::fromLocal8Bit(path));
}
