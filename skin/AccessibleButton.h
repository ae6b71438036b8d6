#pragma once
// Picture buttons for assistive technology: a label that acts as a button
// reports itself as one, named by its accessible name (else its caption),
// with a press action that does what a click does.

class QLabel;
class QWidget;
class QString;

// Marks label as a button (before anything asks for its accessible view).
void makeAccessibleButton(QLabel* label);

// The accessible name and description of a widget.
void describeForAccessibility(QWidget* widget, const QString& name, const QString& description);
