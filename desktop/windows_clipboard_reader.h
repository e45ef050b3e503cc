#pragma once

// The clipboard's text on Windows, read with a deadline: Qt's own read waits for the owner
// for as long as Windows does. An owner that renders its text only when asked (delayed
// rendering) is sent WM_RENDERFORMAT, and whoever asked waits for its answer; a hung owner
// would freeze the window. The read is made in a thread of its own, which alone waits.

#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace drevalo::desktop {

class WindowsClipboardReader {
public:
    WindowsClipboardReader();
    ~WindowsClipboardReader();
    WindowsClipboardReader(const WindowsClipboardReader&) = delete;
    WindowsClipboardReader& operator=(const WindowsClipboardReader&) = delete;

    // The clipboard's plain text (CF_UNICODETEXT, which Windows also makes from the other text
    // formats), at most kSelectionByteLimit bytes of it. No value when there is none or no
    // answer came within `deadline`; while an earlier read still waits for its owner, no new
    // one is begun: the call waits for that one up to `deadline`, then answers no value.
    std::optional<QString> Read(std::chrono::milliseconds deadline);

    struct Read_; // one read's result, shared with its thread, which may outlive the reader

private:
    std::shared_ptr<Read_> last_;
};

} // namespace drevalo::desktop
