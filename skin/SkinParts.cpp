#include "skin/SkinParts.h"

#include "resources/Resources.h"
#include "skin/ElidedLabel.h"

#include <QLabel>

QLabel* skinPicture(QWidget* parent, int image, QPoint at)
{
    auto* label = new QLabel(parent);
    label->setPixmap(imageListPicture(image));
    label->setGeometry(QRect(at, label->pixmap().size()));
    return label;
}

ElidedLabel* skinTextLine(QWidget* parent, const QRect& geometry, int pointSize, const QColor& colour)
{
    auto* label = new ElidedLabel(QString(), parent);
    label->setGeometry(geometry);
    QFont font = label->font();
    font.setPointSize(pointSize);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}
