#pragma once

// The design's fonts on this desktop: its Windows faces mapped to installed fonts of the same
// role, and the fonts the window's texts are drawn with.

#include <QFont>
#include <QString>
#include <QStringView>

#include <functional>

class QWidget;

namespace drevalo::desktop {

// Maps the design's Windows font faces (微软雅黑, 宋体 and their Latin names) to installed fonts
// of the same role, once per process, through Qt's font substitution table. Returns the CJK
// family chosen for the sans-serif face; empty if no CJK font is installed, and then both faces
// map to the desktop's default sans-serif (never to a symbol font), so digits still read.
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

// Runs `build` with the application's font and `parent`'s font both set to `font`, then puts
// both back as they were. A widget that lays its text out while it is being constructed (a line
// edit does, first in the application's font, then in the one it inherits from its parent) so
// does it in the font it is about to be given, and no engine is loaded for a font it never
// shows. `build` gives the new widget its own font; other widgets see no font change of their own.
void BuildInFont(QWidget& parent, const QFont& font, const std::function<void()>& build);

} // namespace drevalo::desktop
