// Picture buttons: hover face with mouse capture, pressed face, action.
#include "skin/PictureButton.h"
#include "skin/SkinModule.h"

#include "resources/Resources.h"

#include <QApplication>
#include <QMouseEvent>
#include <QToolTip>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

bool showsFace(const QLabel& label, int id)
{
    return label.pixmap().toImage() == buttonBitmap(id).toImage();
}

void sendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButtons buttons = Qt::NoButton)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

struct HoverCase {
    int x;
    int y;
    bool inside;
};

class HoverTable : public ::testing::TestWithParam<HoverCase> {};

TEST_P(HoverTable, InsideBoundsIncludeTheRightAndBottomEdge)
{
    const HoverCase c = GetParam();
    QWidget window;
    auto* button = new QLabel(&window);
    button->resize(77, 25);
    window.show();

    hoverButton(button, c.x, c.y, 102, 101);

    EXPECT_TRUE(showsFace(*button, c.inside ? 102 : 101));
    EXPECT_EQ(QWidget::mouseGrabber(), c.inside ? button : nullptr);
    button->releaseMouse();
}

INSTANTIATE_TEST_SUITE_P(Points, HoverTable, ::testing::Values(
    HoverCase{0, 0, true}, HoverCase{77, 25, true}, HoverCase{77, 0, true}, HoverCase{40, 12, true},
    HoverCase{78, 10, false}, HoverCase{10, 26, false}, HoverCase{-1, 10, false}, HoverCase{10, -1, false}));

TEST(HoverButton, LeavingReleasesTheCapture)
{
    QWidget window;
    auto* button = new QLabel(&window);
    button->resize(77, 25);
    window.show();

    hoverButton(button, 5, 5, 102, 101);
    ASSERT_EQ(QWidget::mouseGrabber(), button);
    hoverButton(button, 200, 5, 102, 101);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_TRUE(showsFace(*button, 101));
}

class PictureButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        button = new PictureButton(QStringLiteral("Cancel"), &window);
        window.show();
    }
    void TearDown() override
    {
        if (QWidget* grabber = QWidget::mouseGrabber())
            grabber->releaseMouse();
    }
    QWidget window;
    PictureButton* button = nullptr;
};

TEST_F(PictureButtonTest, StartsNormalWithItsCaptionCentredAndClickThrough)
{
    EXPECT_TRUE(showsFace(*button, 101));
    EXPECT_EQ(button->size(), QSize(77, 25));
    EXPECT_TRUE(button->hasMouseTracking());
    QLabel* caption = button->captionLabel();
    EXPECT_EQ(caption->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(caption->geometry(), button->rect());
    EXPECT_EQ(caption->alignment(), Qt::AlignCenter);
    EXPECT_TRUE(caption->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(button->childAt(30, 12), nullptr); // the face, not the caption, takes the mouse
}

TEST_F(PictureButtonTest, ACaptionWiderThanTheFaceEndsInAnEllipsisAndShowsWholeAsToolTip)
{
    const auto toolTipAfterHover = [this] {
        QToolTip::hideText();
        QHelpEvent hover(QEvent::ToolTip, QPoint(30, 12), button->mapToGlobal(QPoint(30, 12)));
        QApplication::sendEvent(button, &hover);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(toolTipAfterHover(), QString()); // "Cancel" fits

    const QString wide = QStringLiteral("Actualizaciones del programa");
    button->captionLabel()->setText(wide);
    EXPECT_TRUE(button->captionLabel()->shownText().endsWith(QChar(0x2026)));
    EXPECT_EQ(toolTipAfterHover(), wide);
    QToolTip::hideText();
}

TEST_F(PictureButtonTest, HoverPressReleaseAndLeave)
{
    int released = 0;
    QObject::connect(button, &PictureButton::released, [&released] { ++released; });

    sendMouse(button, QEvent::MouseMove, {10, 10});
    EXPECT_TRUE(showsFace(*button, 102));
    EXPECT_EQ(QWidget::mouseGrabber(), button);

    sendMouse(button, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton);
    EXPECT_TRUE(showsFace(*button, 103));
    EXPECT_EQ(released, 0);

    sendMouse(button, QEvent::MouseButtonRelease, {10, 10});
    EXPECT_EQ(released, 1);
    EXPECT_TRUE(showsFace(*button, 103)); // the next move decides the face

    sendMouse(button, QEvent::MouseMove, {90, 10});
    EXPECT_TRUE(showsFace(*button, 101));
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(PictureButtonTest, HidingTheWindowGivesTheMouseBack)
{
    sendMouse(button, QEvent::MouseMove, {10, 10});
    ASSERT_EQ(QWidget::mouseGrabber(), button);
    window.hide(); // e.g. a dialog closed from the button's action
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

} // namespace
