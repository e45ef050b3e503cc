#pragma once

// Changes of the X keyboard map taken at most once a tick. Qt compiles the whole map anew at
// each change the server tells of (a dozen round trips and a compile, milliseconds each), so a
// client changing the map thousands of times a second (a broken or hostile one, a loop of
// xmodmap) left the keys waiting for minutes and Qt's queue of X events growing by tens of
// megabytes. The first change after a quiet tick reaches Qt as it comes, in its place among the
// keys; those that follow within the tick are held back, and Qt is told of the last at the tick,
// or before the next key if that comes first, so that every key meets the map it was typed in.

#include <chrono>
#include <memory>

namespace drevalo::desktop {

// How often Qt is told of changes of the keyboard map at most: the window's poll tick.
inline constexpr std::chrono::milliseconds kKeymapTick{10};

class X11KeymapChanges {
public:
    // Watches Qt's X11 connection; null on any other platform. Made once the application
    // exists, it lives as long as the real desktop (desktop.cpp).
    static std::unique_ptr<X11KeymapChanges> Watch();

    virtual ~X11KeymapChanges() = default;
    X11KeymapChanges(const X11KeymapChanges&) = delete;
    X11KeymapChanges& operator=(const X11KeymapChanges&) = delete;

protected:
    X11KeymapChanges() = default;
};

} // namespace drevalo::desktop
