#include "app/Splash.h"

#include "core/Constants.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QPainterPath>
#include <QTimer>

#include <cmath>

namespace {
constexpr int kWidth = 400;
constexpr int kHeight = 220;

template <typename Label = QLabel>
Label* makeLabel(QWidget* parent, const QString& text, int pointSize, const QRect& geometry)
{
    auto* label = new Label(text, parent);
    QFont font = label->font();
    font.setPointSize(pointSize);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    label->setGeometry(geometry);
    return label;
}
} // namespace

Splash::Splash(const QString& loadingText, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("splash"));
    setWindowTitle(QString::fromLatin1(kProductName));
    setFixedSize(kWidth, kHeight);
    Label1 = makeLabel<ElidedLabel>(this, loadingText, 11, QRect(24, 150, kWidth - 48, 24));
    Label2 = makeLabel(this, versionText(), 9, QRect(24, 92, 120, 18));
    Label3 = makeLabel<ElidedLabel>(this, QStringLiteral("Internet radio from your system tray"), 9,
                       QRect(24, 184, kWidth - 48, 18));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &Splash::loadMainFormRequested);
    Timer1->start();
}

void Splash::unload()
{
    Timer1->stop();
    hide();
    deleteLater();
}

void Splash::paintEvent(QPaintEvent*)
{
    // The fixed picture: a dark gradient with the product name and a wave.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, 0, kHeight);
    background.setColorAt(0, QColor(0x1d, 0x2b, 0x53));
    background.setColorAt(1, QColor(0x0b, 0x10, 0x22));
    painter.fillRect(rect(), background);

    painter.setPen(QPen(QColor(0xff, 0xa3, 0x1a), 3));
    QPainterPath wave;
    wave.moveTo(24, 130);
    for (int x = 24; x <= kWidth - 24; x += 4)
        wave.lineTo(x, 130 + 8 * std::sin(double(x) / 18.0));
    painter.drawPath(wave);

    QFont title = font();
    title.setPointSize(28);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(QRect(24, 30, kWidth - 48, 56), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromLatin1(kProductName));
    painter.setPen(QPen(QColor(0x5a, 0x6b, 0x9a), 1));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
