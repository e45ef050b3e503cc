#pragma once

// Which of the desktop's two selections a paste reads: shared by the desktop seam and the X11
// selection reader beneath it, so neither has to include the other.

namespace drevalo::desktop {

// The clipboard, or the X11 primary selection that the middle button pastes.
enum class Selection { Clipboard, Primary };

} // namespace drevalo::desktop
