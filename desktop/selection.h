#pragma once

// Which of the desktop's two selections a paste reads, and the limits of a read: shared by the
// desktop seam and the X11 and Wayland selection readers beneath it, so none has to include
// another.

#include <chrono>

namespace drevalo::desktop {

// The clipboard, or the primary selection that the middle button pastes.
enum class Selection { Clipboard, Primary };

// The most of a selection's text that is read, in bytes: far more than a field can hold.
inline constexpr int kSelectionByteLimit = 4096;

// The deadline given to an owner that did not answer last time.
inline constexpr std::chrono::milliseconds kUnansweredOwnerDeadline{100};

} // namespace drevalo::desktop
