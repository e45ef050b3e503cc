// The teardown limit in a process of its own each time (death tests): a teardown that waits for
// ever is ended with the armed status and its output kept; one that ends in time is left alone.
#include "app/teardown_limit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

using namespace std::chrono_literals;

class TeardownLimitTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(TeardownLimitTest, EndsATeardownThatWaitsForEverWithItsStatusAndOutput) {
    EXPECT_EXIT(
        {
            // Buffered, so the words reach the test only if the limit flushes them.
            static char buffer[256];
            std::setvbuf(stderr, buffer, _IOFBF, sizeof buffer);
            drevalo::TeardownLimit limit;
            limit.Arm(100ms, 5);
            std::fprintf(stderr, "last words");
            std::this_thread::sleep_for(1h);
        },
        ::testing::ExitedWithCode(5), "last words");
}

TEST_F(TeardownLimitTest, LeavesATeardownThatEndsInTime) {
    EXPECT_EXIT(
        {
            {
                drevalo::TeardownLimit limit;
                limit.Arm(200ms, 5);
            }
            std::this_thread::sleep_for(400ms);
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "");
}

} // namespace
