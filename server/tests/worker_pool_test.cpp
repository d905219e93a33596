// The request threads: a thread the system refuses part-way fails the start with an error
// instead of hanging it, and a pool that did start runs every job it was given.
#include <gtest/gtest.h>

#include <atomic>
#include <system_error>

#include "worker_pool.h"

namespace brenvik::server::testing {
namespace {

TEST(WorkerPool, ARefusedThreadFailsTheStartAndStopsTheOthers) {
    int made = 0;
    auto refuseTheFourth = [&](std::function<void()> loop) {
        if (made == 3) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        ++made;
        return std::thread(std::move(loop));
    };
    try {
        WorkerPool pool(8, refuseTheFourth);
        FAIL() << "the pool started without its fourth thread";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("after 3"), std::string::npos) << e.what();
    }
}

TEST(WorkerPool, ShutdownRunsWhatWasQueued) {
    std::atomic<int> ran{0};
    WorkerPool pool(4);
    for (int i = 0; i < 1000; ++i) pool.Enqueue([&] { ++ran; });
    pool.Shutdown();
    EXPECT_EQ(ran, 1000);
}

}  // namespace
}  // namespace brenvik::server::testing
