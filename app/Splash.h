#pragma once
// The splash window: a fixed picture with the loading line, the version and
// a fixed line. Its timer asks for the main form 100 ms after creation; the
// main form's load closes the window.

#include <QWidget>

#include "skin/ElidedLabel.h"

class QLabel;
class QTimer;

class Splash : public QWidget {
    Q_OBJECT
public:
    // loadingText: the language's "0001" text, or the built-in line.
    explicit Splash(const QString& loadingText, QWidget* parent = nullptr);

    // Stops the timer and closes the window; it is deleted once control is
    // back in the event loop, since the close may come from its own tick.
    void unload();

    static QString builtInLoadingText() { return QStringLiteral("Loading Program - Please Wait"); }

    // Lines on the fixed picture: what does not fit ends in "…".
    ElidedLabel* Label1 = nullptr; // loading message
    QLabel* Label2 = nullptr; // version
    ElidedLabel* Label3 = nullptr; // fixed line
    QTimer* Timer1 = nullptr;

signals:
    // Every tick of Timer1; loading an already loaded main form does nothing.
    void loadMainFormRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
};
