#include "platform/core/SideTask.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

using namespace std::chrono_literals;

// The work runs on another thread and has finished when Join returns; what it threw comes
// out of Join once. Left without a Join, the task still waits for its work as it goes away.
TEST(SideTaskTest, JoinWaitsForTheWorkAndGivesBackWhatItThrew) {
    std::atomic<bool> done = false;
    std::thread::id worker;
    {
        SideTask task([&] {
            worker = std::this_thread::get_id();
            std::this_thread::sleep_for(20ms);
            done = true;
            throw std::runtime_error("the scene cannot load");
        });
        EXPECT_THROW(task.Join(), std::runtime_error);
        EXPECT_TRUE(done);
        EXPECT_NE(worker, std::this_thread::get_id());
        EXPECT_NO_THROW(task.Join());
    }
    done = false;
    {
        SideTask task([&] {
            std::this_thread::sleep_for(20ms);
            done = true;
            throw std::runtime_error("dropped");
        });
    }
    EXPECT_TRUE(done);
}
