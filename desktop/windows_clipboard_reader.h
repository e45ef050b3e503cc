#pragma once

// The clipboard's text on Windows, read with a deadline: Qt's own read waits for the owner
// for as long as Windows does. An owner that renders its text only when asked (delayed
// rendering) is sent WM_RENDERFORMAT, and whoever asked waits for its answer with the
// clipboard open; a hung owner would freeze the window. So the owner's window is first asked
// for nothing (WM_NULL) with the deadline, and one that does not answer is not read from; the
// read itself is made in a thread of its own, which alone waits for an owner slow to render.

#include <QString>

#include <chrono>
#include <memory>
#include <optional>

struct HWND__; // a Windows window (HWND), named without the Windows headers

namespace drevalo::desktop {

class WindowsClipboardReader {
public:
    WindowsClipboardReader();
    ~WindowsClipboardReader();
    WindowsClipboardReader(const WindowsClipboardReader&) = delete;
    WindowsClipboardReader& operator=(const WindowsClipboardReader&) = delete;

    // The clipboard's plain text (CF_UNICODETEXT, which Windows also makes from the other text
    // formats), at most kSelectionByteLimit bytes of it. No value when there is none or no
    // answer came within `deadline` (kUnansweredOwnerDeadline for an owner that gave none the
    // last time); while an earlier read still waits for its owner, no new one is begun: the
    // call waits for that one up to `deadline`, then answers no value.
    std::optional<QString> Read(std::chrono::milliseconds deadline);

    struct Read_; // one read's result, shared with its thread, which may outlive the reader

private:
    std::shared_ptr<Read_> last_;
    HWND__* unanswered_ = nullptr; // the owner's window that last gave no answer
};

} // namespace drevalo::desktop
