#pragma once

class QApplication;

namespace drevalo {

// Below a device pixel ratio of 1 (QT_SCALE_FACTOR=0.5, say) Qt lays widgets out at the smaller
// size but paints them unscaled: QPainter never maps below one device pixel per logical pixel,
// so the window came out cropped, with blank buttons and clipped text. Where some screen is
// below 1, every widget's painting is rendered at its logical size and drawn scaled down into
// its place; at 1 and above nothing is installed and painting is Qt's own.
void InstallDownscaledPainting(QApplication& app);

} // namespace drevalo
