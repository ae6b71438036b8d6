#pragma once
// The parts the skinned windows are built of: a picture of the image list
// at its place, and a text line of fixed size in the skins' colours.

#include <QColor>
#include <QPoint>
#include <QRect>

class ElidedLabel;
class QLabel;
class QWidget;

// The skins' text colours: main lines, and the small lines below them.
inline QColor skinLightText() { return {0xf2, 0xee, 0xe6}; }
inline QColor skinDimText() { return {0xa8, 0xb2, 0xc0}; }

// Picture image of the image list at at, sized to it.
QLabel* skinPicture(QWidget* parent, int image, QPoint at);

// A line at geometry in a point size and a colour; longer texts elide.
ElidedLabel* skinTextLine(QWidget* parent, const QRect& geometry, int pointSize, const QColor& colour);
