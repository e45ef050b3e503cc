#pragma once

// Reading the X11 clipboard and primary selection with a deadline. Qt's own clipboard asks the
// owner and waits five seconds for each of its requests, with nothing painted or handled
// meanwhile, so an owner that never answers froze the window for fifteen seconds a paste. This
// asks on a connection of its own and gives up at the deadline.

#include "desktop/selection.h"

#include <QString>

#include <chrono>
#include <optional>

namespace drevalo::desktop {

// The plain text the owner of the selection gives, asked on the X server named by DISPLAY.
// Empty (no value) when there is no owner, the owner refuses text or does not answer in time,
// or there is no X server. An owner that let a deadline pass is given a short one on its next
// requests, until it answers again, so repeated pastes do not add up. The time for a long text
// sent in parts is bounded as a whole, at ten times the deadline.
std::optional<QString> ReadX11Selection(Selection which, std::chrono::milliseconds deadline);

// The deadline given to an owner that did not answer last time.
inline constexpr std::chrono::milliseconds kUnansweredOwnerDeadline{100};

} // namespace drevalo::desktop
