#pragma once

// Real input on a real Wayland compositor for tests run by testing/wayland_session.sh: xdotool
// and setxkbmap work the X server behind the compositor, which passes the keys on to the
// program, as it does those of a person's keyboard.

#include "testing/x_input.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QString>
#include <QStringList>
#include <QThread>

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace drevalo::wltest {

// True inside wayland_session.sh on Qt's Wayland platform; elsewhere these tests skip.
inline bool InSession() {
    return qEnvironmentVariableIsSet("DREVALO_X_DISPLAY") &&
           QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// A tool run on the X server behind the compositor (the program itself has no DISPLAY).
inline bool OnXServer(const QString& tool, const QStringList& arguments) {
    return xtest::Run(
        QStringLiteral("env"),
        QStringList{QStringLiteral("DISPLAY=") + qEnvironmentVariable("DREVALO_X_DISPLAY"), tool} +
            arguments);
}

inline bool Xdotool(const QStringList& arguments) {
    return OnXServer(QStringLiteral("xdotool"), arguments);
}

// The layouts of the keyboard map the compositor hands its clients now, as a client of the
// test's own hears them ("English (US)", "German"); empty when it heard none.
class HandedKeymap {
public:
    HandedKeymap() {
        display_ = wl_display_connect(nullptr);
        if (display_ == nullptr) {
            return;
        }
        wl_registry* registry = wl_display_get_registry(display_);
        wl_registry_add_listener(registry, &kRegistryListener, this);
        wl_display_roundtrip(display_);
        wl_registry_destroy(registry);
        if (seat_ != nullptr) {
            keyboard_ = wl_seat_get_keyboard(seat_);
            wl_keyboard_add_listener(keyboard_, &kKeyboardListener, this);
        }
    }
    ~HandedKeymap() {
        if (keyboard_ != nullptr) {
            wl_keyboard_destroy(keyboard_);
        }
        if (seat_ != nullptr) {
            wl_seat_destroy(seat_);
        }
        if (display_ != nullptr) {
            wl_display_disconnect(display_);
        }
    }
    HandedKeymap(const HandedKeymap&) = delete;
    HandedKeymap& operator=(const HandedKeymap&) = delete;

    // Waits until the map handed out has these layouts.
    bool WaitFor(const QStringList& layouts, int ms = 10000) {
        QDeadlineTimer until(ms);
        while (keyboard_ != nullptr && wl_display_roundtrip(display_) >= 0) {
            if (layouts_ == layouts) {
                return true;
            }
            if (until.hasExpired()) {
                break;
            }
            QThread::msleep(20);
        }
        return false;
    }

private:
    static void OnGlobal(void* data, wl_registry* registry, std::uint32_t name,
                         const char* interface, std::uint32_t) {
        auto* self = static_cast<HandedKeymap*>(data);
        if (std::strcmp(interface, wl_seat_interface.name) == 0 && self->seat_ == nullptr) {
            self->seat_ =
                static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
        }
    }
    static void OnGlobalRemoved(void*, wl_registry*, std::uint32_t) {}
    static void OnKeymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd,
                         std::uint32_t size) {
        auto* self = static_cast<HandedKeymap*>(data);
        self->layouts_.clear();
        void* text = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        ::close(fd);
        if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || text == MAP_FAILED) {
            return;
        }
        xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        xkb_keymap* keymap =
            xkb_keymap_new_from_buffer(context, static_cast<const char*>(text),
                                       ::strnlen(static_cast<const char*>(text), size),
                                       XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
        ::munmap(text, size);
        for (xkb_layout_index_t i = 0; keymap != nullptr && i < xkb_keymap_num_layouts(keymap);
             ++i) {
            self->layouts_.append(QString::fromUtf8(xkb_keymap_layout_get_name(keymap, i)));
        }
        xkb_keymap_unref(keymap);
        xkb_context_unref(context);
    }
    static void OnEnter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {}
    static void OnLeave(void*, wl_keyboard*, std::uint32_t, wl_surface*) {}
    static void OnKey(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t,
                      std::uint32_t) {}
    static void OnModifiers(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t,
                            std::uint32_t, std::uint32_t) {}
    static void OnRepeatInfo(void*, wl_keyboard*, std::int32_t, std::int32_t) {}

    static constexpr wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemoved};
    static constexpr wl_keyboard_listener kKeyboardListener = {OnKeymap, OnEnter,     OnLeave,
                                                               OnKey,    OnModifiers, OnRepeatInfo};

    wl_display* display_ = nullptr;
    wl_seat* seat_ = nullptr;
    wl_keyboard* keyboard_ = nullptr;
    QStringList layouts_;
};

// Sets the X server's layouts (setxkbmap's arguments) and waits until the compositor has
// handed its clients the map with them: it hands every client the new map at once, so the
// program has it before any key typed from now on.
inline bool SetLayouts(const QStringList& setxkbmap, const QStringList& layouts) {
    return OnXServer(QStringLiteral("setxkbmap"), setxkbmap) && HandedKeymap().WaitFor(layouts);
}

} // namespace drevalo::wltest
