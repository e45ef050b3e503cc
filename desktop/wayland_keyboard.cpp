// The compositor's keyboard map through a keyboard of our own (wayland_keyboard.h).
#include "desktop/wayland_keyboard.h"

#include "desktop/wayland_connection.h"

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace drevalo::desktop {
namespace {

struct XkbUnref {
    void operator()(xkb_context* context) const { xkb_context_unref(context); }
    void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
    void operator()(xkb_state* state) const { xkb_state_unref(state); }
};
template <typename T> using XkbPtr = std::unique_ptr<T, XkbUnref>;

// The modifiers and the layout as the compositor last sent them.
struct Modifiers {
    std::uint32_t depressed = 0;
    std::uint32_t latched = 0;
    std::uint32_t locked = 0;
    std::uint32_t layout = 0;
};

class Keyboard final : public WaylandKeyboard {
public:
    explicit Keyboard(WaylandObjects& wayland) {
        // The compositor's map is complete in itself: no include path, no names from the
        // environment.
        context_.reset(xkb_context_new(static_cast<xkb_context_flags>(
            XKB_CONTEXT_NO_DEFAULT_INCLUDES | XKB_CONTEXT_NO_ENVIRONMENT_NAMES)));
        if (wayland.Seat() == nullptr || context_ == nullptr) {
            return;
        }
        wayland_ = &wayland;
        // The map comes at once, and anew at each change of layout: its file is closed, and
        // the map compiled, as the main thread goes idle.
        wayland_->OnSeatCapabilities([this](std::uint32_t capabilities) {
            if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0 && keyboard_ == nullptr) {
                keyboard_ = wl_seat_get_keyboard(wayland_->Seat());
                wl_keyboard_add_listener(keyboard_, &kKeyboardListener, this);
            }
        });
    }

    std::uint32_t UnshiftedKeySym(const KeyEvent& event) override {
        if (wayland_ == nullptr) {
            return 0;
        }
        // The compositor sends our keyboard each key it sends Qt's, in the same round: by the
        // time Qt hands on its event, ours has been read from the connection too.
        wayland_->DispatchPending();
        for (std::size_t back = 1; back <= heard_.size(); ++back) {
            const Heard& heard = heard_[(nextHeard_ + heard_.size() - back) % heard_.size()];
            if (heard.keycode == event.keycode && heard.time == event.time &&
                heard.pressed == event.pressed) {
                return heard.symbol;
            }
        }
        // One not heard (Qt's repeats carry the press's time, so they are): the map and the
        // layout in use now.
        return SymbolNow(event.keycode);
    }

    std::optional<std::uint32_t> KeyPressSerial() override {
        if (wayland_ != nullptr) {
            wayland_->DispatchPending();
        }
        return pressSerial_;
    }

    bool Focused() override {
        if (keyboard_ == nullptr) {
            return true;
        }
        wayland_->DispatchPending();
        return focused_;
    }

    void WhenFocused(std::function<void()> entered) override {
        if (keyboard_ != nullptr) {
            whenFocused_.push_back(std::move(entered));
        }
    }

private:
    // A key as our keyboard heard it, with its symbol by the map and the layout then: a key the
    // layout is switched for and back, as xdotool types, is read in the layout it was typed in.
    struct Heard {
        std::uint32_t keycode = 0;
        std::uint32_t time = 0;
        bool pressed = false;
        std::uint32_t symbol = 0;
    };

    std::uint32_t SymbolNow(std::uint32_t keycode) const {
        if (state_ == nullptr || keycode < xkb_keymap_min_keycode(keymap_.get()) ||
            keycode > xkb_keymap_max_keycode(keymap_.get())) {
            return 0;
        }
        const xkb_layout_index_t layout = xkb_state_key_get_layout(state_.get(), keycode);
        if (layout == XKB_LAYOUT_INVALID) {
            return 0;
        }
        const xkb_keysym_t* symbols = nullptr;
        const int count =
            xkb_keymap_key_get_syms_by_level(keymap_.get(), keycode, layout, 0, &symbols);
        return count > 0 ? symbols[0] : 0;
    }

    void Compile(std::uint32_t format, int fd, std::uint32_t size) {
        // Whatever comes of it, the old map no longer holds.
        state_.reset();
        keymap_.reset();
        if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || size == 0) {
            return;
        }
        // Private: the compositor may hand every client the same read-only file.
        void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped == MAP_FAILED) {
            return;
        }
        // The text ends with a NUL within `size`; read no further if it does not.
        const auto* text = static_cast<const char*>(mapped);
        keymap_.reset(xkb_keymap_new_from_buffer(context_.get(), text, ::strnlen(text, size),
                                                 XKB_KEYMAP_FORMAT_TEXT_V1,
                                                 XKB_KEYMAP_COMPILE_NO_FLAGS));
        ::munmap(mapped, size);
        if (keymap_ != nullptr) {
            state_.reset(xkb_state_new(keymap_.get()));
            Apply();
        }
    }

    void Apply() {
        if (state_ != nullptr) {
            xkb_state_update_mask(state_.get(), modifiers_.depressed, modifiers_.latched,
                                  modifiers_.locked, 0, 0, modifiers_.layout);
        }
    }

    static void OnKeymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd,
                         std::uint32_t size) {
        static_cast<Keyboard*>(data)->Compile(format, fd, size);
        ::close(fd);
    }
    static void OnModifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
                            std::uint32_t latched, std::uint32_t locked, std::uint32_t layout) {
        auto* self = static_cast<Keyboard*>(data);
        self->modifiers_ = {depressed, latched, locked, layout};
        self->Apply();
    }
    // Qt's keyboard hears the same and moves the focus among the windows; here only whether
    // one of ours has it. The compositor sends a client enter and leave for its own surfaces
    // only.
    static void OnEnter(void* data, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {
        auto* self = static_cast<Keyboard*>(data);
        self->focused_ = true;
        for (const auto& entered : std::exchange(self->whenFocused_, {})) {
            entered();
        }
    }
    static void OnLeave(void* data, wl_keyboard*, std::uint32_t, wl_surface*) {
        static_cast<Keyboard*>(data)->focused_ = false;
    }
    static void OnKey(void* data, wl_keyboard*, std::uint32_t serial, std::uint32_t time,
                      std::uint32_t key, std::uint32_t state) {
        auto* self = static_cast<Keyboard*>(data);
        if (state == WL_KEYBOARD_KEY_STATE_PRESSED) {
            self->pressSerial_ = serial;
        }
        const std::uint32_t keycode = key + 8; // evdev to xkb, as Qt counts
        self->heard_[self->nextHeard_] = {keycode, time, state == WL_KEYBOARD_KEY_STATE_PRESSED,
                                          self->SymbolNow(keycode)};
        self->nextHeard_ = (self->nextHeard_ + 1) % self->heard_.size();
    }
    static void OnRepeatInfo(void*, wl_keyboard*, std::int32_t, std::int32_t) {}

    static constexpr wl_keyboard_listener kKeyboardListener = {OnKeymap, OnEnter,     OnLeave,
                                                               OnKey,    OnModifiers, OnRepeatInfo};

    WaylandObjects* wayland_ = nullptr; // set where the compositor offers a seat
    wl_keyboard* keyboard_ = nullptr;
    XkbPtr<xkb_context> context_;
    XkbPtr<xkb_keymap> keymap_;
    XkbPtr<xkb_state> state_; // the map's, at the modifiers last sent
    Modifiers modifiers_;
    // The last keys heard, more than Qt's delivery lags behind by.
    std::array<Heard, 32> heard_{};
    std::size_t nextHeard_ = 0;
    std::optional<std::uint32_t> pressSerial_;
    bool focused_ = false;
    std::vector<std::function<void()>> whenFocused_;
};

} // namespace

std::unique_ptr<WaylandKeyboard> WaylandKeyboard::Watch(WaylandObjects& wayland) {
    return std::make_unique<Keyboard>(wayland);
}

} // namespace drevalo::desktop
