#include "resources/Resources.h"

#include <QString>

// Outside any namespace: the macro declares the rcc-generated initialiser.
static void initialiseResources()
{
    Q_INIT_RESOURCE(tunelark_resources);
}

namespace {

// Resources of a static library are registered on first use, so the
// program and the tests need not know about it.
void ensureResources()
{
    static const bool registered = (initialiseResources(), true);
    (void)registered;
}

QPixmap loadPixmap(const QString& path)
{
    ensureResources();
    return QPixmap(path);
}

const QString kRoot = QStringLiteral(":/tunelark/");

} // namespace

QPixmap imageListPicture(int n)
{
    if (n < 1 || n > 15)
        return {};
    return loadPixmap(kRoot + QStringLiteral("images/image%1.png").arg(n, 2, 10, QLatin1Char('0')));
}

QPixmap buttonBitmap(int id)
{
    if (id < 101 || id > 103)
        return {};
    return loadPixmap(kRoot + QStringLiteral("buttons/button%1.png").arg(id));
}

QIcon trayIconResource(int id)
{
    const char* look = id == 101 ? "normal" : id == 102 ? "working" : nullptr;
    if (!look)
        return {};
    ensureResources();
    QIcon icon;
    for (int size : {16, 22, 32, 48, 64, 128})
        icon.addFile(kRoot + QStringLiteral("icons/tray-%1-%2.png").arg(QLatin1String(look)).arg(size), QSize(size, size));
    return icon;
}
