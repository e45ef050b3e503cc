// The D-Bus buses Qt connects to at the start, asked before Qt is: the session bus and the
// accessibility bus. Qt waits for each without a limit (the session bus's greeting, the
// accessibility bus's greeting, and 25 s for each of two answers of the session's
// accessibility service), so a bus that takes connections and never answers (a hung or stopped
// daemon, an address left pointing at a socket a stopped process still holds) would keep the
// window from ever showing. The window needs the buses only for assistive technology.
#pragma once

#include <chrono>
#include <string>

namespace drevalo::desktop {

// How long the start waits for the buses, all of them together: a daemon that answers at all
// answers in well under a millisecond.
inline constexpr std::chrono::milliseconds kBusDeadline{300};

// Asks, within `deadline`, each bus Qt would wait for at the start: the accessibility bus
// named by AT_SPI_BUS_ADDRESS, else the session bus (DBUS_SESSION_BUS_ADDRESS) and its greeting,
// the session's accessibility service (org.a11y.Bus: whether assistive technology is on, and
// where its bus is), and the accessibility bus Qt would connect to (the service's answer, or
// `xAtSpiBus`, the X root window's). When one of them does not answer, Qt is kept from all of
// them for this process: the session bus is pointed at no bus at all and AT_SPI_BUS_ADDRESS
// unset, so the window starts at once without assistive technology, and one line says so;
// where the session bus or its service was the silent one, an answering `xAtSpiBus` (asked
// for a third of `deadline` more) is named in AT_SPI_BUS_ADDRESS, which Qt joins without the
// session bus, so assistive technology still reaches the window.
// Empty when every bus asked answered, refused or is not there; addresses other than local
// sockets are left to Qt.
std::string LeaveSilentBuses(const std::string& xAtSpiBus, std::chrono::milliseconds deadline);

} // namespace drevalo::desktop
