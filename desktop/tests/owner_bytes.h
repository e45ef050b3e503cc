#pragma once

// The owner programs' DATA argument (clipboard_owner, wayland_clipboard_owner): a byte may be
// written \xHH, so that a test can offer NUL and bytes that are not UTF-8.

#include <cstddef>
#include <string>

namespace drevalo::testing {

// DATA with each \xHH made the byte it stands for.
inline std::string Unescape(const std::string& data) {
    std::string bytes;
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (data.compare(i, 2, "\\x") == 0 && i + 4 <= data.size()) {
            bytes += static_cast<char>(std::stoi(data.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else {
            bytes += data[i];
        }
    }
    return bytes;
}

} // namespace drevalo::testing
