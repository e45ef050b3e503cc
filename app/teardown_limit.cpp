/*
 * A watcher thread waits until the destructor sets the shared flag or the limit passes, whichever
 * is first.
 */
#include "app/teardown_limit.h"

#include <cstdio>
#include <cstdlib>

namespace drevalo {

void TeardownLimit::Arm(std::chrono::milliseconds limit, int status) {
    if (watch_.joinable()) {
        return;
    }
    watch_ = std::thread([this, limit, status] {
        std::unique_lock lock(mutex_);
        if (!over_.wait_for(lock, limit, [this] { return done_; })) {
            std::fflush(nullptr);
            // Skips destructors and exit handlers, which could block too.
            std::_Exit(status);
        }
    });
}

TeardownLimit::~TeardownLimit() {
    {
        const std::lock_guard lock(mutex_);
        // Set under the mutex, or the watcher could miss the wake-up between check and wait.
        done_ = true;
    }
    over_.notify_one();
    if (watch_.joinable()) {
        watch_.join();
    }
}

} // namespace drevalo
