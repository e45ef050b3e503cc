// What can keep the window from starting besides a missing display: a scale factor Qt cannot
// lay out at, a display of too few colours, too little memory. Each is one line and exit
// status 1 instead of a hang or a window that cannot be drawn.
#pragma once

#include <string>

namespace drevalo {

// One line when QT_SCALE_FACTOR is a number (as Qt reads it) outside kMinScaleFactor to
// kMaxScaleFactor, or a screen's factor of QT_SCREEN_SCALE_FACTORS, times it, is: Qt waits forever
// at 0 or 1e-9, draws a black screenful at -2, crashes at 100 and opens a window of 32767 × 32767
// at 1e5. Asked before Qt is started.
std::string ScaleFactorProblem();

// The scale factors the window is drawn at, as QT_SCALE_FACTOR and QT_SCREEN_SCALE_FACTORS
// give them.
inline constexpr double kMinScaleFactor = 0.1;
inline constexpr double kMaxScaleFactor = 10;

// One line when the dots per inch Qt takes its scale from, Xft.dpi in the X resources (given
// as `xftDpi`, desktop::XftDpi) or QT_FONT_DPI, is a number outside kDpiRange: Qt waits forever
// at 1e5, opens a window far larger than the screen at 1000, and below kMinDpi draws the
// digits and captions too small to read inside a window of the same size. Asked before Qt is
// started.
std::string DpiProblem(const std::string& xftDpi);

// The dots per inch the window is drawn at: 96 is scale 1, so kMaxDpi is kMaxScaleFactor.
inline constexpr double kMinDpi = 48;
inline constexpr double kMaxDpi = 960;

// One line when an address-space limit (ulimit -v) is below kMinAddressSpace: Qt's start then
// waits for good on a thread that could not start (D-Bus, the accessibility bus) or on memory
// it did not get, how much depending on the session. Asked before Qt is started.
std::string AddressSpaceProblem();

// What a start takes is about 110 MB (more with a session bus); this leaves room for the
// session's own part.
inline constexpr unsigned long long kMinAddressSpace = 256ULL << 20;

// From here on, a thread Qt cannot start (a limit on processes, ulimit -u, or on memory) and
// memory that runs out end the program with one line: Qt would wait for good for the thread,
// or abort.
void EndOnExhaustion();

// One line when the screen the window goes on shows fewer than 15 bits of colour: Qt paints
// it all black there. Asked once Qt is started.
std::string ColourDepthProblem();

} // namespace drevalo
