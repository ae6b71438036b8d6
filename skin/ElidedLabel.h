#pragma once
// A text line of fixed size, as the skins have them: a text longer than the
// line ends in "…" at a letter's boundary (combining marks and wide letters
// stay whole), and the whole text is the line's tool tip. text() keeps the
// whole text.

#include <QLabel>

class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString& text = {}, QWidget* parent = nullptr);

    // Hides QLabel::setText: the tool tip follows the text.
    void setText(const QString& text);
    void clear();

    // What the line shows at its present width: the text on one line,
    // elided where it does not fit.
    QString shownText() const;
    // True when the line shows less than its whole text.
    bool isElided() const;

    // The line may be narrower than its text: it elides.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect textArea() const;
};
