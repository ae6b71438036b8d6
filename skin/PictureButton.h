#pragma once
// A picture button: bitmap 101 normally, 102 under the pointer, 103 while
// pressed; its caption sits on the face and passes the mouse to it.
// released() is the button's action (mouse up). A caption wider than the
// face ends in "…" and shows whole as the button's tool tip.

#include "skin/ElidedLabel.h"

#include <QLabel>

class PictureButton : public QLabel {
    Q_OBJECT
public:
    explicit PictureButton(const QString& caption = {}, QWidget* parent = nullptr);

    ElidedLabel* captionLabel() const { return caption_; }
    void showFace(int bitmapId); // 101, 102 or 103

signals:
    void released();

protected:
    bool event(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    ElidedLabel* caption_;
};
