#pragma once
// Shaped windows: a window cut to the outline of its skin picture, moved by
// pressing the mouse anywhere on it, with picture buttons that light up under
// the pointer. The skin picture's top-left pixel holds the transparent colour.

#include <QRegion>
#include <QString>

class QImage;
class QLabel;
class QWidget;

// The shape of the picture: one rectangle per run of inside pixels of a row,
// merged by union. Empty when no pixel differs from the top-left one.
QRegion makeRegion(const QImage& picture);

// The picture with the pixels of its transparent colour made see-through.
QImage cutOut(const QImage& picture);

// True where the desktop draws see-through pixels of a window (Wayland,
// always composited); there a window's shape is its see-through picture,
// while X11 cuts the window itself (the shape extension).
bool windowsSeeThrough();

// Sizes the window to the picture held by box, shows the picture as its
// background and cuts the window to its shape (an empty shape leaves the
// window rectangular); where windows are see-through, the picture's
// transparent colour is see-through and the shape takes only the pointer.
// Call it before the window is first shown. The text argument is not used.
void applySkin(QWidget* window, QLabel* box, const QString& text = {});

// Starts the desktop's own window move (X11 and Wayland) for the window.
void dragWindow(QWidget* window);

// Hover face of a picture button: inside (0 <= x <= width, 0 <= y <= height,
// bounds included) grabs the mouse for the button and shows hoverImage, else
// releases it and shows normalImage (button bitmap resource ids).
void hoverButton(QLabel* button, int x, int y, int hoverImage, int normalImage);
