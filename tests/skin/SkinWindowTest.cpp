// Shaping a window after its skin, and starting a move.
#include "skin/SkinModule.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

QPixmap roundedSkin(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 255));
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 40, 50));
    p.drawRoundedRect(QRect(0, 0, w, h), 6, 6);
    p.end();
    return QPixmap::fromImage(image);
}

TEST(ApplySkin, SizesMasksAndPaintsTheWindow)
{
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.resize(300, 300);
    auto* box = new QLabel(&window);
    box->setFrameShape(QFrame::Box);
    const QPixmap skin = roundedSkin(60, 24);
    box->setPixmap(skin);

    applySkin(&window, box, QStringLiteral("unused"));

    EXPECT_EQ(window.size(), QSize(60, 24));
    EXPECT_EQ(window.mask(), makeRegion(skin.toImage()));
    EXPECT_FALSE(window.mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(window.mask().contains(QPoint(30, 12)));
    EXPECT_TRUE(box->isHidden());
    EXPECT_EQ(box->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(box->size(), skin.size());
    EXPECT_TRUE(window.autoFillBackground());
    EXPECT_EQ(window.palette().brush(QPalette::Window).texture().toImage(), skin.toImage());
    EXPECT_GT(window.palette().color(QPalette::WindowText).lightness(), 200); // reads on the dark skins
}

TEST(ApplySkin, OneColourSkinKeepsTheWindowRectangular)
{
    QWidget window;
    auto* box = new QLabel(&window);
    QPixmap flat(40, 20);
    flat.fill(QColor(255, 0, 255));
    box->setPixmap(flat);

    applySkin(&window, box);

    EXPECT_EQ(window.size(), QSize(40, 20));
    EXPECT_TRUE(window.mask().isEmpty());
}

TEST(ApplySkin, TheCutOutPictureIsSeeThroughExactlyOutsideTheShape)
{
    const QImage skin = roundedSkin(60, 24).toImage();
    const QImage cut = cutOut(skin);
    ASSERT_EQ(cut.size(), skin.size());
    const QRegion shape = makeRegion(skin);
    for (const QPoint at : {QPoint(0, 0), QPoint(59, 0), QPoint(0, 23), QPoint(59, 23), QPoint(30, 12), QPoint(1, 12)}) {
        EXPECT_EQ(qAlpha(cut.pixel(at)) == 255, shape.contains(at)) << at.x() << "," << at.y();
        if (shape.contains(at)) {
            EXPECT_EQ(cut.pixel(at) & 0xFFFFFF, skin.pixel(at) & 0xFFFFFF);
        }
    }
    EXPECT_TRUE(cutOut(QImage()).isNull());
}

TEST(DragWindow, ReleasesTheMouseAndIgnoresAWindowNotShown)
{
    QWidget window;
    auto* grabber = new QLabel(&window);
    window.show();
    grabber->grabMouse();
    ASSERT_EQ(QWidget::mouseGrabber(), grabber);

    dragWindow(grabber); // no button held here: the grab goes, no move starts
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);

    QWidget hidden;
    dragWindow(&hidden); // no native window yet: nothing to move, no crash
}

} // namespace
