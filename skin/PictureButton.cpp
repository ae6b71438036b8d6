#include "skin/PictureButton.h"

#include "resources/Resources.h"
#include "skin/AccessibleButton.h"
#include "skin/SkinModule.h"

#include <QEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QToolTip>

namespace {

constexpr int kNormalFace = 101;
constexpr int kHoverFace = 102;
constexpr int kPressedFace = 103;

// Caption colour per face: the light hover face needs dark text.
QColor captionColour(int face)
{
    return face == kHoverFace ? QColor(0x26, 0x2d, 0x38) : QColor(0xf6, 0xef, 0xe4);
}

} // namespace

PictureButton::PictureButton(const QString& caption, QWidget* parent)
    : QLabel(parent)
    , caption_(new ElidedLabel(caption, this))
{
    setMouseTracking(true); // moves arrive without a pressed button, for the hover face
    makeAccessibleButton(this);
    caption_->setAlignment(Qt::AlignCenter);
    caption_->setAttribute(Qt::WA_TransparentForMouseEvents);
    showFace(kNormalFace);
    resize(pixmap().size());
    caption_->setGeometry(rect());
}

void PictureButton::showFace(int bitmapId)
{
    setPixmap(buttonBitmap(bitmapId));
    QPalette palette = caption_->palette();
    palette.setColor(QPalette::WindowText, captionColour(bitmapId));
    caption_->setPalette(palette);
}

bool PictureButton::event(QEvent* event)
{
    // The caption lets the mouse through to the face, so the face shows
    // the tool tip of a caption that does not fit.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && caption_->isElided()) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), caption_->text(), this);
        return true;
    }
    return QLabel::event(event);
}

void PictureButton::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    hoverButton(this, at.x(), at.y(), kHoverFace, kNormalFace);
}

void PictureButton::mousePressEvent(QMouseEvent* /*event*/)
{
    showFace(kPressedFace);
}

void PictureButton::mouseReleaseEvent(QMouseEvent* /*event*/)
{
    emit released();
}

void PictureButton::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    caption_->setGeometry(rect());
}

void PictureButton::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    // A hidden or disabled button must not keep the mouse.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        releaseMouse();
}

void PictureButton::hideEvent(QHideEvent* event)
{
    QLabel::hideEvent(event);
    releaseMouse();
}
