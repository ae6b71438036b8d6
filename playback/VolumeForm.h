#pragma once
// The volume pop-up (volform): one slider 0..10000 that opens above the
// pointer and hides as soon as it stops being the active window. Its value
// is the program's volume; every change goes to the stream at once.

#include <QWidget>

class QSlider;
class Texts;
class QTimer;

class VolumeForm : public QWidget {
    Q_OBJECT
public:
    explicit VolumeForm(QWidget* parent = nullptr);
    ~VolumeForm() override;

    int value() const;
    // Sets the slider; a change is reported through valueChanged.
    void setValue(int value);
    // Placed above the pointer, centred on it, and shown.
    void popUpAtPointer();
    // The place for a pointer at (x, y) screen pixels; edges below 0 become
    // 10 twips.
    QPoint placeFor(QPoint pointer) const;
    // The tool tip of a value: "50%"; none (unchanged) for values up to 1.
    static QString toolTipFor(int value);
    // The names assistive technology reads.
    void applyTexts(const Texts& texts);

    QSlider* Slider1 = nullptr;
    QTimer* Timer1 = nullptr;

signals:
    void valueChanged(int value);

protected:
    void changeEvent(QEvent* event) override;
    // The watch for losing the focus runs only while the pop-up shows.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Escape hides the pop-up.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void tick();
    bool wasactive_ = false;
};
