#include "ErrorState.h"

#include <gtest/gtest.h>

#include <thread>

TEST(ErrorState, CodeBelongsToTheCallingThread)
{
    tla::setError(41);
    int other = -1;
    std::thread([&] {
        tla::setError(8);
        other = tla::lastError();
    }).join();
    EXPECT_EQ(other, 8);
    EXPECT_EQ(tla::lastError(), 41);
}
