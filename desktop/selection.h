#pragma once

// Which of the desktop's two selections a paste reads, the limits of a read and how its bytes
// become text: shared by the desktop seam and the X11 and Wayland selection readers beneath it,
// so none has to include another.

#include <QString>

#include <chrono>
#include <string>
#include <string_view>

namespace drevalo::desktop {

// The clipboard, or the primary selection that the middle button pastes.
enum class Selection { Clipboard, Primary };

// The most of a selection's text that is read, in bytes: far more than a field can hold.
inline constexpr int kSelectionByteLimit = 4096;

// How long a paste, a middle click, the edit menu or a drop waits for the owner's text.
inline constexpr std::chrono::milliseconds kPasteDeadline{500};

// The deadline given to an owner that did not answer last time.
inline constexpr std::chrono::milliseconds kUnansweredOwnerDeadline{100};

// The text of what an owner sent: Latin-1 (X11's STRING), else UTF-8. It ends before the first
// NUL or bytes that are not UTF-8, as before a character the byte limit cut into: what follows
// is no text the owner meant.
QString SelectionText(const std::string& bytes, bool latin1);

// The text of what an owner sent in UTF-16 (Windows' CF_UNICODETEXT): it ends before the first
// NUL or a surrogate without its pair, as before a character the byte limit cut into.
QString SelectionText(std::u16string_view units);

} // namespace drevalo::desktop
