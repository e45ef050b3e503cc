// drevalo-calc's buffered output (output.h).
#include "cli/output.h"

#include <cerrno>
#ifdef _WIN32
#include <cstdlib>
#endif

#include <unistd.h>

namespace drevalo::cli {

void Output::AppendLong(std::string_view s) {
    while (s.size() > size_ - used_ && s.size() > size_) {
        const std::size_t room = size_ - used_;
        std::memcpy(buffer_.get() + used_, s.data(), room);
        used_ += room;
        s.remove_prefix(room);
        Flush();
    }
    std::memcpy(Reserve(s.size()), s.data(), s.size());
    used_ += s.size();
}

void Output::Grow(std::size_t n) {
    buffer_ = std::make_unique_for_overwrite<char[]>(n);
    size_ = n;
}

bool Output::Flush() {
    const char* p = buffer_.get();
    std::size_t left = used_;
    while (left > 0 && ok_) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok_ = false;
            error_ = errno;
#ifdef _WIN32
            // Windows' C runtime has no error of its own for a pipe whose reader is gone: it
            // says EINVAL, which would blame the output. Its system error tells (ERROR_NO_DATA,
            // ERROR_BROKEN_PIPE; Wine gives ERROR_PIPE_NOT_CONNECTED).
            if (error_ == EINVAL && (_doserrno == 232 || _doserrno == 109 || _doserrno == 233))
                error_ = EPIPE;
#endif
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    used_ = 0;
    return ok_;
}

} // namespace drevalo::cli
