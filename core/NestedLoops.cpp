#include "core/NestedLoops.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>
#include <vector>

namespace {
// All on the user-interface thread.
std::vector<NestedLoopScope*> openScopes;
bool endRequested = false;
std::function<void()> pendingFinish;

void runPendingFinish()
{
    if (!pendingFinish)
        return;
    std::function<void()> finish = std::move(pendingFinish);
    pendingFinish = nullptr;
    finish();
}

void queueFinish()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [] { runPendingFinish(); }, Qt::QueuedConnection);
    else
        runPendingFinish();
}
} // namespace

NestedLoopScope::NestedLoopScope(std::function<void()> end) : end_(std::move(end))
{
    openScopes.push_back(this);
}

NestedLoopScope::~NestedLoopScope()
{
    std::erase(openScopes, this);
    if (openScopes.empty() && pendingFinish)
        queueFinish();
}

bool NestedLoopScope::mayEnter() const
{
    return !endRequested;
}

bool execNested(QEventLoop& loop)
{
    NestedLoopScope scope([&loop] { loop.quit(); });
    if (!scope.mayEnter())
        return false;
    loop.exec();
    return true;
}

void requestProgramEnd(std::function<void()> finish)
{
    if (endRequested)
        return;
    endRequested = true;
    pendingFinish = std::move(finish);
    if (openScopes.empty()) {
        runPendingFinish();
        return;
    }
    // Innermost first; an end may close a window whose loop is further out.
    const std::vector<NestedLoopScope*> scopes(openScopes.rbegin(), openScopes.rend());
    for (NestedLoopScope* scope : scopes) {
        if (std::find(openScopes.begin(), openScopes.end(), scope) == openScopes.end() || scope->ended_)
            continue;
        scope->ended_ = true;
        if (scope->end_)
            scope->end_();
    }
}

bool isProgramEnding()
{
    return endRequested;
}

void finishProgramEndNow()
{
    if (openScopes.empty())
        runPendingFinish();
}

void resetProgramEnd()
{
    endRequested = false;
    pendingFinish = nullptr;
}
