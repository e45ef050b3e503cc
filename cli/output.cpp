// drevalo-calc's buffered output (output.h).
#include "cli/output.h"

#include <cerrno>

#include <unistd.h>

namespace drevalo::cli {

// Append comes here only when the text exceeds the whole buffer. Each turn fills the buffer and
// flushes it; the rest then fits, so Reserve never has to enlarge it.
void Output::AppendLong(std::string_view s) {
    while (s.size() > buffer_.size() - used_ && s.size() > buffer_.size()) {
        const std::size_t room = buffer_.size() - used_;
        std::memcpy(buffer_.data() + used_, s.data(), room);
        used_ += room;
        s.remove_prefix(room);
        Flush();
    }
    std::memcpy(Reserve(s.size()), s.data(), s.size());
    used_ += s.size();
}

// After a failure nothing more is written, but the buffer is still emptied, so appends go on
// working and the first errno stays.
bool Output::Flush() {
    const char* p = buffer_.data();
    std::size_t left = used_;
    while (left > 0 && ok_) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok_ = false;
            error_ = errno;
            break;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    used_ = 0;
    return ok_;
}

} // namespace drevalo::cli
