// The clipboard read with a deadline on Windows (windows_clipboard_reader.h).
#include "desktop/windows_clipboard_reader.h"

#include "desktop/selection.h"

#include <windows.h>

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string_view>
#include <thread>

namespace drevalo::desktop {

struct WindowsClipboardReader::Read_ {
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    std::optional<QString> text;
};

namespace {

// How often, and how long apart, opening the clipboard is tried while another program has it
// open (only one can at a time; each holds it for a moment).
constexpr int kOpenTries = 10;
constexpr DWORD kOpenPauseMs = 5;

std::optional<QString> ReadClipboardNow() {
    bool open = false;
    for (int i = 0; i < kOpenTries && !(open = OpenClipboard(nullptr) != 0); ++i) {
        Sleep(kOpenPauseMs);
    }
    if (!open) {
        return std::nullopt;
    }
    std::optional<QString> text;
    // Here an owner that renders late is asked for its text, and this thread waits for it.
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT); data != nullptr) {
        if (const void* locked = GlobalLock(data); locked != nullptr) {
            const std::size_t bytes =
                std::min<std::size_t>(GlobalSize(data), std::size_t{kSelectionByteLimit});
            text =
                SelectionText(std::u16string_view(static_cast<const char16_t*>(locked), bytes / 2));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

} // namespace

WindowsClipboardReader::WindowsClipboardReader() = default;
WindowsClipboardReader::~WindowsClipboardReader() = default;

std::optional<QString> WindowsClipboardReader::Read(std::chrono::milliseconds deadline) {
    // An owner that renders its text when asked is a window; one that does not answer a message
    // would not answer WM_RENDERFORMAT either, and the read would hold the clipboard open, for
    // every program, while it waits. Such an owner is not asked, and next time gets less time.
    if (HWND owner = GetClipboardOwner(); owner != nullptr) {
        if (owner == unanswered_) {
            deadline = std::min(deadline, kUnansweredOwnerDeadline);
        }
        DWORD_PTR ignored = 0;
        const auto ms =
            static_cast<UINT>(std::max<std::chrono::milliseconds::rep>(deadline.count(), 1));
        if (SendMessageTimeoutW(owner, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, ms,
                                &ignored) == 0) {
            unanswered_ = owner;
            return std::nullopt;
        }
        unanswered_ = nullptr;
    }
    const auto end = std::chrono::steady_clock::now() + deadline;
    if (last_ != nullptr) {
        // A read that has not been answered yet: no second thread waits for the same owner.
        std::unique_lock lock(last_->mutex);
        if (!last_->answered.wait_until(lock, end, [this] { return last_->done; })) {
            return std::nullopt;
        }
    }
    auto read = std::make_shared<Read_>();
    last_ = read;
    std::thread([read] {
        std::optional<QString> text = ReadClipboardNow();
        const std::lock_guard lock(read->mutex);
        read->text = std::move(text);
        read->done = true;
        read->answered.notify_all();
    }).detach();
    std::unique_lock lock(read->mutex);
    if (!read->answered.wait_until(lock, end, [&read] { return read->done; })) {
        return std::nullopt;
    }
    return std::move(read->text);
}

} // namespace drevalo::desktop
