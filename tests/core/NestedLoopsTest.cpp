// The end of the program asked for inside nested loops: every loop ends,
// none starts, and the end runs only once control is back outside them all.
#include "core/NestedLoops.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <vector>

namespace {
struct ProgramEnd : ::testing::Test {
    void TearDown() override { resetProgramEnd(); }
};
} // namespace

TEST_F(ProgramEnd, RunsOnlyOnceEveryNestedLoopHasReturned)
{
    std::vector<const char*> steps;
    QEventLoop outer;
    QTimer::singleShot(0, [&] {
        QEventLoop inner;
        QTimer::singleShot(0, [&] {
            requestProgramEnd([&] { steps.push_back("end"); });
            steps.push_back("asked");
        });
        EXPECT_TRUE(execNested(inner));
        steps.push_back("inner returned");
        QEventLoop later;
        EXPECT_FALSE(execNested(later)) << "no loop starts once the end is asked for";
    });
    execNested(outer);
    steps.push_back("outer returned");
    EXPECT_EQ(steps, (std::vector<const char*>{"asked", "inner returned", "outer returned"}));
    QCoreApplication::processEvents(); // the outermost loop
    EXPECT_EQ(steps.back(), std::string_view("end"));
    EXPECT_EQ(steps.size(), 4u);
}

TEST_F(ProgramEnd, OutsideAnyNestedLoopRunsAtOnceAndOnlyOnce)
{
    int ends = 0;
    requestProgramEnd([&] { ++ends; });
    requestProgramEnd([&] { ++ends; });
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(isProgramEnding());
}
