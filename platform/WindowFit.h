#pragma once
// Windows laid out to grow with their texts, where Qt's layouts alone fall
// short: pages that are measured only while they are shown, and windows
// that do not grow for lines that wrap.

class QWidget;

// Keeps frame (a page of a window that shows one page at a time) measured
// while it is hidden, its controls and nested frames included, so that the
// window keeps room for it before it is first seen and after a text of it
// changed. Give the frame a size policy that retains its size when hidden.
void measureWhileHidden(QWidget* frame);

// Makes window (a top-level with a layout) taller whenever its wrapped lines
// need more height at its width than it has.
void growForWrappedLines(QWidget* window);
