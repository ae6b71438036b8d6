#include "platform/WindowFit.h"

#include <QEvent>
#include <QGroupBox>
#include <QLayout>
#include <QWidget>

#include <functional>

namespace {

void measure(QWidget* frame)
{
    if (QLayout* layout = frame->layout())
        layout->activate();
    frame->updateGeometry();
}

// Runs a step on every layout request of a widget, before Qt's own answer.
class OnLayoutRequest : public QObject {
public:
    OnLayoutRequest(QWidget* widget, std::function<void(QWidget*)> step)
        : QObject(widget), step_(std::move(step))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            step_(static_cast<QWidget*>(watched));
        return false;
    }

private:
    std::function<void(QWidget*)> step_;
};

// Qt leaves the height of a window whose lines wrap to the window system,
// which does not grow it.
void growToWrappedLines(QWidget* window)
{
    QLayout* layout = window->layout();
    if (!layout)
        return;
    layout->activate();
    if (layout->hasHeightForWidth()) {
        const int needed = layout->totalMinimumHeightForWidth(window->width());
        if (needed > window->height())
            window->resize(window->width(), needed);
    }
}

} // namespace

// Qt measures a frame only while it is shown: the controls of a frame never
// shown count as hidden in its layout, and a hidden frame ignores its layout
// requests. So the controls are shown here (they stay unseen until the frame
// is), and a hidden frame's requests are answered here.
void measureWhileHidden(QWidget* frame)
{
    for (QWidget* control : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->isWindow() || control->testAttribute(Qt::WA_WState_ExplicitShowHide))
            continue;
        control->show();
        if (qobject_cast<QGroupBox*>(control))
            measureWhileHidden(control);
    }
    new OnLayoutRequest(frame, [](QWidget* hidden) {
        if (!hidden->isVisible())
            measure(hidden);
    });
    measure(frame);
}

void growForWrappedLines(QWidget* window)
{
    new OnLayoutRequest(window, growToWrappedLines);
}
