// A bound on the program's teardown, for a platform whose teardown can wait for ever.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace drevalo {

// Qt's teardown of its Wayland connection (QWaylandDisplay's destructor, Qt 6.4 to 6.8) can wait
// for one of its event threads for ever: when the other is stopped just after the main thread
// prepared a read for it, it leaves without reading, and the first one's read waits for that
// read. The window is gone by then and the program keeps nothing between runs. Declared before
// the application object and armed once the event loop is over, a limit ends the process with
// the status it was armed with, its output flushed, unless it is destroyed first: after the
// application object, so that what runs at a normal exit (LeakSanitizer's look among it) is
// never cut short.
class TeardownLimit {
public:
    TeardownLimit() = default;
    TeardownLimit(const TeardownLimit&) = delete;
    TeardownLimit& operator=(const TeardownLimit&) = delete;
    ~TeardownLimit();

    void Arm(std::chrono::milliseconds limit, int status);

private:
    std::mutex mutex_;
    std::condition_variable over_;
    bool done_ = false;
    std::thread watch_;
};

// A teardown takes some milliseconds; this leaves room for a busy machine.
inline constexpr std::chrono::milliseconds kTeardownLimit{1500};

} // namespace drevalo
