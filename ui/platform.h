#pragma once

// The window's thin layer over the desktop: everything Form1, Form2 and the fields need from
// the windowing system goes through here, so the rest of ui/ speaks in the window's own terms
// (twips, colour values, "the window under this point") and stays testable offscreen.

#include "widgets/ibutton/colors.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringView>

#include <cmath>
#include <cstdint>

class QWidget;

namespace drevalo::platform {

// Positions and sizes of the window's controls are designed in twips; 15 twips make one
// logical pixel. This is the only place where twips become pixels: device scaling (HiDPI)
// happens below it, in Qt's logical-to-device mapping.
inline constexpr double kTwipsPerPixel = 15.0;

inline int TwipsToPixels(double twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

inline double PixelsToTwips(int pixels) {
    return pixels * kTwipsPerPixel;
}

// A place (left, top, width, height) in twips.
struct TwipsRect {
    int left;
    int top;
    int width;
    int height;
};

// Each edge is rounded on its own, as the design's pixel column states it.
inline QRect TwipsToPixels(const TwipsRect& r) {
    return QRect(TwipsToPixels(r.left), TwipsToPixels(r.top), TwipsToPixels(r.width),
                 TwipsToPixels(r.height));
}

// Colour values are the button control's: 32-bit with red in the low byte, 0x80000000 + index
// for a system colour, which comes from the application palette and so follows the theme.
using drevalo::kColorButtonText;
using drevalo::kColorRed;
using drevalo::kColorWindowBackground;
using drevalo::kColorWindowText;
using drevalo::kSystemColorFlag;
inline QColor ResolveColor(std::uint32_t value) {
    return ToQColor(value);
}

// Cursor position in global (screen) logical coordinates.
QPoint CursorPos();

// The deepest widget of this program under a global point; null where nothing of ours is
// there (another program's window, the desktop).
QWidget* WindowFromPoint(QPoint global);

// Hands the window to the window manager's own interactive move; must be called while a
// mouse button is down. False when the platform cannot do it (no window manager, offscreen).
bool StartSystemMove(QWidget* window);

// Empties the clipboard, then puts plain text on it. False when there is no clipboard to take;
// nothing else is touched either way.
bool PutClipboardText(const QString& text);

// Asks the desktop to open an address with its own handler (the browser for web pages). No
// shell is involved. False when the address is not a valid absolute URL or nothing opened it.
bool OpenAddress(const QString& address);

// Maps the design's Windows font faces (微软雅黑, 宋体 and their Latin names) to installed fonts
// of the same role, once per process, through Qt's font substitution table. Returns the family
// chosen for the sans-serif face (empty if no CJK font is installed: Qt's fallback then picks).
QString InstallFontSubstitutions();

// A font of the design: face, size in points, character set (the set is implied by the face
// mapping on this platform), normal weight, upright, no underline or strike-out.
QFont DesignFont(QStringView face, double points);

// The design font for a fixed text (a button's caption): when the font the face maps to draws
// every character of `text` itself, Qt is told not to look for fallback fonts, which spares the
// costly fallback search at start. Otherwise the font merges fallbacks as usual, so no
// character ever shows as a box.
QFont CaptionFont(QStringView face, double points, QStringView text);

// `font` told not to merge fallback fonts: it draws with its own font alone.
QFont UnmergedFont(const QFont& font);

// Whether the font `unmerged` (see UnmergedFont) has a glyph of its own for every character of
// `text`; an unpaired surrogate counts as a character it lacks.
bool HoldsEveryCharacter(const QFont& unmerged, QStringView text);

} // namespace drevalo::platform
