// The real desktop on Windows, SystemDesktop() (desktop.h): Qt, which does the system move, the
// clipboard, the pointer and opening an address there as Windows itself does, and Windows'
// clipboard interface for the read with a deadline, which Qt has not.
#include "desktop/desktop.h"

#include "desktop/released_buttons.h"
#include "desktop/resting_pointer.h"
#include "desktop/window_tooltips.h"
#include "desktop/windows_clipboard_reader.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDesktopServices>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <cstdint>
#include <optional>

namespace drevalo::desktop {
namespace {

class WindowsDesktop final : public Desktop {
public:
    WindowsDesktop() = default;
    ~WindowsDesktop() override = default;
    WindowsDesktop(const WindowsDesktop&) = delete;
    WindowsDesktop& operator=(const WindowsDesktop&) = delete;

    QPoint CursorPos() const override { return QCursor::pos(); }

    QWidget* WidgetAt(QPoint global) const override { return QApplication::widgetAt(global); }

    // Qt's move is the design's own: the capture released, then WM_SYSCOMMAND with SC_DRAGMOVE,
    // whose loop moves the window with the pointer until the primary button is released.
    bool StartSystemMove(QWidget* window, QPoint) override {
        if (window == nullptr) {
            return false;
        }
        QWindow* handle = window->window()->windowHandle();
        if (handle == nullptr || !handle->startSystemMove()) {
            return false;
        }
        ReleaseButtonsFor(handle);
        return true;
    }

    // Windows' move starts where the pointer is when it begins and follows the primary button
    // only: it is asked for at that button's press, so no way is lost; the others move the
    // window by hand.
    bool MovesFromPress(Qt::MouseButton button) const override { return button == Qt::LeftButton; }

    // The virtual-key code Windows gives the key is the one a physical key has whatever Shift
    // does; the letters' and digits' are their symbols. Any other key is named by Qt's key.
    std::uint32_t UnshiftedKeySym(const QKeyEvent& event) const override {
        const std::uint32_t virtualKey = event.nativeVirtualKey();
        if (virtualKey >= '0' && virtualKey <= '9') {
            return virtualKey;
        }
        if (virtualKey >= 'A' && virtualKey <= 'Z') {
            return virtualKey - 'A' + 'a';
        }
        return 0;
    }

    bool PutClipboardText(const QString& text) override {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard == nullptr) {
            return false;
        }
        clipboard->clear();
        clipboard->setText(text);
        return true;
    }

    std::optional<QString> ClipboardText(Selection which,
                                         std::chrono::milliseconds deadline) override {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard == nullptr || which == Selection::Primary) {
            return std::nullopt; // Windows has no primary selection
        }
        // What this program owns Qt answers from memory; anything else is asked with the
        // deadline.
        if (clipboard->ownsClipboard()) {
            return clipboard->text(QClipboard::Clipboard);
        }
        return reader_.Read(deadline);
    }

    // Qt reads a drop's data through OLE, which gives a call into the source no deadline of its
    // own; the text is taken as Qt hands it (README: what differs on Windows).
    std::optional<QString> DroppedText(const QDropEvent& event) override {
        const QMimeData* data = event.mimeData();
        if (data == nullptr || !data->hasText()) {
            return std::nullopt;
        }
        return data->text();
    }

    // Windows sends a window a move where the pointer comes onto it, moving or not; Wine does
    // not at a restore under a resting pointer. The move made here as on Linux lands where the
    // pointer is, so one that Windows sends as well changes nothing.
    void FollowRestingPointer(QWidget& window) override {
        desktop::FollowRestingPointer(window, {[this] { return CursorPos(); },
                                               [this](QPoint global) { return WidgetAt(global); }});
    }

    // Nothing refuses a tooltip apart from its window here; it is kept on it as everywhere.
    void KeepToolTipsOnWindow(QWidget& window) override { desktop::KeepToolTipsOnWindow(window); }

    bool HasPrimarySelection() const override { return false; }

    // ShellExecute's "open" of the address, through Qt: no shell is involved.
    bool OpenAddress(const QString& address) override {
        const QUrl url(address, QUrl::StrictMode);
        if (!url.isValid() || url.isRelative()) {
            return false;
        }
        return QDesktopServices::openUrl(url);
    }

private:
    WindowsClipboardReader reader_;
};

} // namespace

Desktop& SystemDesktop() {
    static WindowsDesktop desktop;
    return desktop;
}

} // namespace drevalo::desktop
