#include "playback/VolumeForm.h"

#include "core/Constants.h"
#include "core/Texts.h"
#include "skin/AccessibleButton.h"

#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QSlider>
#include <QTimer>
#include <cmath>

namespace {
constexpr int kTwipsPerPixel = 15;
constexpr int kTickMs = 200;
} // namespace

VolumeForm::VolumeForm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("volform"));
    setWindowTitle(QString::fromLatin1(kProductName));
    Slider1 = new QSlider(Qt::Horizontal, this);
    Slider1->setRange(0, 10000);
    Slider1->setPageStep(1000);
    Slider1->setSingleStep(100);
    Slider1->setGeometry(0, 0, 166, 23);
    resize(166, 23);
    connect(Slider1, &QSlider::valueChanged, this, [this](int v) {
        const QString tip = toolTipFor(v);
        if (!tip.isEmpty())
            Slider1->setToolTip(tip);
        emit valueChanged(v);
    });
    Timer1 = new QTimer(this);
    Timer1->setInterval(kTickMs);
    connect(Timer1, &QTimer::timeout, this, &VolumeForm::tick);
    move(placeFor(QCursor::pos()));
}

VolumeForm::~VolumeForm()
{
    Timer1->stop();
}

int VolumeForm::value() const
{
    return Slider1->value();
}

void VolumeForm::setValue(int value)
{
    Slider1->setValue(value);
}

QString VolumeForm::toolTipFor(int value)
{
    if (value <= 1)
        return QString();
    return QString::number(double(value) * 100 / 10000, 'g', 12) + u'%';
}

QPoint VolumeForm::placeFor(QPoint pointer) const
{
    const double leftTwips = double(pointer.x()) * kTwipsPerPixel - double(width()) * kTwipsPerPixel / 2;
    const double topTwips = double(pointer.y()) * kTwipsPerPixel - double(height()) * kTwipsPerPixel;
    const auto edge = [](double twips) { return twips < 0 ? 10.0 : twips; };
    return QPoint(int(std::lround(edge(leftTwips) / kTwipsPerPixel)), int(std::lround(edge(topTwips) / kTwipsPerPixel)));
}

void VolumeForm::popUpAtPointer()
{
    move(placeFor(QCursor::pos()));
    wasactive_ = false;
    show();
    raise();
    activateWindow();
    Slider1->setFocus(); // the arrow keys move it at once
}

void VolumeForm::applyTexts(const Texts& texts)
{
    describeForAccessibility(this, texts[TextId::Volume], texts[TextId::VolumePopUpHelp]);
    describeForAccessibility(Slider1, texts[TextId::Volume], texts[TextId::VolumeHelp]);
}

void VolumeForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape) {
        QWidget::keyPressEvent(event);
        return;
    }
    hide();
    event->accept();
}

void VolumeForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow() && wasactive_)
        hide();
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        wasactive_ = true;
}

void VolumeForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Timer1->start();
}

void VolumeForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    Timer1->stop();
}

void VolumeForm::tick()
{
    if (!isVisible())
        return;
    if (isActiveWindow()) {
        wasactive_ = true;
    } else if (wasactive_) {
        wasactive_ = false;
        hide();
    }
}
