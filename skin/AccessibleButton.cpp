#include "skin/AccessibleButton.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

namespace {
const char* const kButtonProperty = "tunelarkPictureButton";

class PictureButtonAccessible : public QAccessibleWidget {
public:
    explicit PictureButtonAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override
    {
        QString shown = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && shown.isEmpty()) {
            // A caption on the face (a child label) names the button.
            if (const auto* caption = widget()->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
                shown = caption->text();
        }
        return shown;
    }
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString& action) override
    {
        if (action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        // The press and release of a click in its middle: the button's own
        // handlers (and event filters) do the rest.
        QWidget* button = widget();
        const QPointF middle = QRectF(button->rect()).center();
        const QPointF global = button->mapToGlobal(middle);
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent click(type, middle, global, Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(button, &click);
        }
    }
};

QAccessibleInterface* pictureButtonFactory(const QString&, QObject* object)
{
    auto* label = qobject_cast<QLabel*>(object);
    if (label && label->property(kButtonProperty).toBool())
        return new PictureButtonAccessible(label);
    return nullptr;
}
} // namespace

void makeAccessibleButton(QLabel* label)
{
    static const bool installed = [] {
        QAccessible::installFactory(pictureButtonFactory);
        return true;
    }();
    (void)installed;
    label->setProperty(kButtonProperty, true);
}

void describeForAccessibility(QWidget* widget, const QString& name, const QString& description)
{
    widget->setAccessibleName(name);
    widget->setAccessibleDescription(description);
}
