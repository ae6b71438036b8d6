#pragma once
// The nested event loops of the user-interface thread: downloads, message
// boxes, dialogs, pop-up menus. The end of the program must never run inside
// one of them, or the code around the loop would go on with windows and
// models that are gone once the loop returns. So the end is only asked for
// here: every nested loop is told to end, no new one starts, and the end
// itself runs once control is back in the outermost loop.

#include <functional>

class QEventLoop;

// Marks one nested loop for as long as it runs (construct it just before
// entering the loop, on the user-interface thread).
class NestedLoopScope {
public:
    // end makes the loop return (quit, reject, close); it is called at most
    // once, when the end of the program is asked for while the loop runs.
    explicit NestedLoopScope(std::function<void()> end);
    ~NestedLoopScope();
    NestedLoopScope(const NestedLoopScope&) = delete;
    NestedLoopScope& operator=(const NestedLoopScope&) = delete;

    // False once the end of the program has been asked for: the loop must
    // not be entered, its caller returns as if it had been cancelled.
    bool mayEnter() const;

private:
    std::function<void()> end_;
    bool ended_ = false;
    friend void requestProgramEnd(std::function<void()>);
};

// Runs loop.exec() as a nested loop; false (and nothing run) once the end
// has been asked for.
bool execNested(QEventLoop& loop);

// Asks for the end of the program: every nested loop is ended and none
// starts any more. finish runs at once when no nested loop is on the stack;
// else it is queued for the outermost loop once the last nested one has
// returned. Later requests do nothing.
void requestProgramEnd(std::function<void()> finish);
// True from the first requestProgramEnd on: code that has waited in a nested
// loop checks it and goes no further.
bool isProgramEnding();
// Runs a queued finish now (the start returns without an outermost loop).
void finishProgramEndNow();
// Tests: a new run.
void resetProgramEnd();
